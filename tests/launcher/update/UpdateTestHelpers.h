#pragma once
// Small helpers of the update tests: program files laid out under a folder and the descriptors
// found below it.

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>

#include <algorithm>

namespace update_test {

// Creates a file (and its folders) at root + "/" + relative.
inline void install(const QString& root, const QString& relative) {
    testing_support::writeBytes(root + QChar('/') + relative, "program");
}

// Every file named ATUALIZA.DAT below root, relative to it, sorted.
inline QStringList descriptorsUnder(const QString& root) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("ATUALIZA.DAT")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(root).relativeFilePath(it.next());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace update_test
