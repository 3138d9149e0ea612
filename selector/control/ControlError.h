#pragma once
// A failure that the control raises to its caller: only assigning the read-only ContReg fails so.
// The number is the one hosts know from the control's run-time errors. It is an Error of the
// platform (number(), description(), what()) of a type of its own, so that a host can catch the
// control's failures apart from the database's.
//
// Thread: a value; any thread.

#include "platform/db/Error.h"
#include "selector/shared/BreluxExport.h"

#include <QString>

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

class BRELUX_EXPORT ControlError : public platform::db::Error {
public:
    ControlError(qint32 number, const QString& description);
    ~ControlError() override;
};

}  // namespace brelux
