#pragma once
// A failure that the control raises to its caller: only assigning the read-only ContReg fails so.
// The number is the one hosts know from the control's run-time errors.

#include "selector/shared/BreluxExport.h"

#include <QString>

#include <exception>
#include <string>

namespace brelux {

namespace errors {
// The property cannot be set while the host runs.
inline constexpr qint32 SetNotSupportedAtRunTime = 382;
// The property cannot be set in the host's form designer.
inline constexpr qint32 SetNotPermitted = 387;
// No property or event has the dispatch identifier (DISP_E_MEMBERNOTFOUND).
inline constexpr qint32 MemberNotFound = -2147352573;
// The value does not convert to the property's type (DISP_E_TYPEMISMATCH).
inline constexpr qint32 TypeMismatch = -2147352571;
}  // namespace errors

class BRELUX_EXPORT ControlError : public std::exception {
public:
    ControlError(qint32 number, QString description)
        : number_(number),
          description_(std::move(description)),
          what_(QStringLiteral("%1: %2").arg(number).arg(description_).toStdString()) {}

    qint32 number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    qint32 number_;
    QString description_;
    std::string what_;
};

}  // namespace brelux
