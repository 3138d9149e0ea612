#include "platform/db/Error.h"

namespace platform::db {

namespace {
// One line: line breaks become blanks, blanks at the ends go.
QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
    return text.trimmed();
}
}  // namespace

Error::Error(qint32 number, const QString& description)
    : number_(number),
      description_(oneLine(description)),
      what_(QString::number(number_).toStdString() + ": " + description_.toStdString()) {}

}  // namespace platform::db
