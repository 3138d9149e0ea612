/*
 * Each Error holds its number and description in one shared, unchanging ErrorPrivate, so copies
 * share them and copying never throws. The constructor passes the description through oneLine and
 * trims it, then builds the text of what() once, so the pointer that what() returns lives as long
 * as any copy does.
 */
#include "platform/db/Error.h"

#include "platform/text/Text.h"

#include <string>

namespace platform::db {

class ErrorPrivate {
public:
    ErrorPrivate(qint32 number, const QString& description)
        : number(number),
          description(oneLine(description).trimmed()),
          what(QString::number(number).toStdString() + ": " + this->description.toStdString()) {}

    const qint32 number;
    const QString description;
    const std::string what;
};

Error::Error(qint32 number, const QString& description)
    : d(std::make_shared<const ErrorPrivate>(number, description)) {}

Error::Error(const Error& other) noexcept = default;
Error& Error::operator=(const Error& other) noexcept = default;
Error::~Error() = default;

qint32 Error::number() const {
    return d->number;
}

const QString& Error::description() const {
    return d->description;
}

const char* Error::what() const noexcept {
    return d->what.c_str();
}

}  // namespace platform::db
