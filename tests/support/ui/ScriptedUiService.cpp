/*
 * Answers UiService's boxes and its file and folder dialogs from queues, first in first out, and
 * keeps in memory what was asked. When a record file is named, show also appends each box to it as
 * one tab-separated line, title first. readRecordFile parses those lines back, so a test can see
 * what another process showed.
 */
#include "tests/support/ui/ScriptedUiService.h"

#include <QFile>
#include <QStringList>

namespace platform {

ScriptedUiService::ScriptedUiService(QString programTitle, QString recordFile)
    : UiService(std::move(programTitle)), recordFile_(std::move(recordFile)) {}

namespace {
QString escaped(QString text) {
    // Backslashes are doubled first, so the backslashes that the later replacements add are not
    // doubled again. Tabs are escaped so that no field can split a line.
    return text.replace(QChar('\\'), QLatin1String("\\\\"))
        .replace(QChar('\r'), QLatin1String("\\r"))
        .replace(QChar('\n'), QLatin1String("\\n"))
        .replace(QChar('\t'), QLatin1String("\\t"));
}

QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A trailing lone backslash is kept as it is. An unknown escape yields its own character,
        // so a doubled backslash gives one backslash.
        if (text[i] == QChar('\\') && i + 1 < text.size()) {
            const QChar c = text[++i];
            out += c == QChar('r')   ? QChar('\r')
                   : c == QChar('n') ? QChar('\n')
                   : c == QChar('t') ? QChar('\t')
                                     : c;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

QString ScriptedUiService::encodeRecord(const BoxRecord& box) {
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(escaped(box.title))
        .arg(int(box.icon))
        .arg(int(box.buttons))
        .arg(int(box.defaultButton))
        .arg(escaped(box.text));
}

std::vector<BoxRecord> ScriptedUiService::readRecordFile(const QString& path) {
    std::vector<BoxRecord> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return boxes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // These lines fail the five-field check and are skipped: the empty piece after the final
        // newline, and any malformed line.
        const QStringList parts = QString::fromUtf8(line).split(QChar('\t'));
        if (parts.size() != 5) continue;
        // BoxRecord is filled text first and title last, the reverse of the field order in the
        // line.
        boxes.push_back({unescaped(parts[4]), BoxIcon(parts[1].toInt()),
                         BoxButtons(parts[2].toInt()), BoxAnswer(parts[3].toInt()),
                         unescaped(parts[0])});
    }
    return boxes;
}

BoxAnswer ScriptedUiService::show(const BoxRecord& box) {
    boxes_.push_back(box);
    if (!recordFile_.isEmpty()) {
        QFile file(recordFile_);
        // The file is opened anew for each box. When it cannot be opened, the box is still
        // recorded in memory and answered.
        if (file.open(QIODevice::Append)) file.write((encodeRecord(box) + '\n').toUtf8());
    }
    BoxAnswer answer = box.defaultButton;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    return answer;
}

void ScriptedUiService::setPointer(MousePointer pointer) {
    pointer_ = pointer;
    pointerHistory_.push_back(pointer);
}

QString ScriptedUiService::nextFileName() {
    if (fileNames_.empty()) return {};
    QString name = fileNames_.front();
    fileNames_.pop_front();
    return name;
}

QString ScriptedUiService::openFileName(QWidget*, const QString& title, const QString& folder,
                                        const QString& filter) {
    dialogs_.push_back({QStringLiteral("file"), title, folder, filter});
    return nextFileName();
}

QString ScriptedUiService::folderName(QWidget*, const QString& title, const QString& folder) {
    dialogs_.push_back({QStringLiteral("folder"), title, folder, {}});
    return nextFileName();
}

}  // namespace platform
