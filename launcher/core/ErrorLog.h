#pragma once
// The daily error log: <program folder>/../erros<yyyymmdd>.log, a profile file with one entry per
// failure in section "Erros" and the SQL and command texts of that moment in "strSql" and "strCmd".

#include "launcher/core/AppContext.h"

#include <QString>

namespace qv {

// The day's log file for the given moment (the "/.." segment is kept as written).
QString errorLogPath(const AppContext& ctx, const QDateTime& moment);

// Records the failure being handled. Every write failure is ignored: the log is skipped silently.
void GravaErro(const AppContext& ctx, const QString& source, qint32 number,
               const QString& description);

}  // namespace qv
