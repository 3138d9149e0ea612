#include "selector/control/ControlError.h"

#include <string>

namespace brelux {

struct ControlError::Data {
    qint32 number;
    QString description;
    std::string what;
};

ControlError::ControlError(qint32 number, const QString& description)
    : d(std::make_shared<const Data>(
          Data{number, description,
               QStringLiteral("%1: %2").arg(number).arg(description).toStdString()})) {}

ControlError::ControlError(const ControlError& other) noexcept = default;

ControlError& ControlError::operator=(const ControlError& other) noexcept = default;

ControlError::~ControlError() = default;

qint32 ControlError::number() const {
    return d->number;
}

const QString& ControlError::description() const {
    return d->description;
}

const char* ControlError::what() const noexcept {
    return d->what.c_str();
}

}  // namespace brelux
