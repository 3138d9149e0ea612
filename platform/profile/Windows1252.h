#pragma once
// Windows-1252, the code page of profile files on disk. A character that the code page cannot hold
// is written as "?"; the five bytes the code page leaves undefined read as the control characters
// of the same number.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

QByteArray toWindows1252(QStringView text);
QString fromWindows1252(QByteArrayView bytes);

}  // namespace platform
