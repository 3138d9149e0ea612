/*
 * Passes the number and the description unchanged to the platform's Error.
 */
#include "selector/control/ControlError.h"

namespace brelux {

ControlError::ControlError(qint32 number, const QString& description)
    : platform::db::Error(number, description) {}

ControlError::~ControlError() = default;

}  // namespace brelux
