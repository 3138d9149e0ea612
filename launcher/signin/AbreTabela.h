#pragma once
// The one opener of the launcher's record sets: the access mode picks cursor and lock types, the
// hourglass shows while it works, a table held by another application may be retried, and every
// other failure is logged and shown here.

#include "launcher/core/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

namespace qv {

// Closes the record set if it is open, then opens it over the source (a table name or an SQL
// SELECT, passed unchanged) on the connection in the access mode: 0 dynamic/optimistic, 1
// static/read-only, 2 dynamic/pessimistic; any other mode opens nothing and returns true. The
// parameters are bound in order to the ? placeholders of the source.
//
// Sets the hourglass unless it already shows, and puts the default pointer back when it set it.
// When the database reports a table held by another connection (-2147467259) the user is asked
// whether to try again; Yes repeats the open, No goes on. A failure (and a refused retry) is
// written to the day's error log as "funcoesdiv.abretabela", shown in a stop box, and returns
// false with the record set closed and the default pointer.
bool abretabela(AppContext& ctx, platform::db::Recordset& records, const QString& source,
                platform::db::Connection& connection, qint32 mode,
                const QVariantList& parameters = {});

}  // namespace qv
