/*
 * Opens a record set through the shared UI context. A locked table is retried for as long as the
 * user agrees, and every other database error becomes a log entry, a stop box and a false result.
 */
#include "launcher/signin/AbreTabela.h"

#include "common/AccessMode.h"
#include "launcher/core/ErrorLog.h"
#include "platform/db/Error.h"

namespace qv {

namespace {
// The number that a table held by another connection raises.
constexpr qint32 kTableLocked = platform::db::errors::Locked;
}  // namespace

bool abretabela(AppContext& ctx, platform::db::Recordset& records, const QString& source,
                platform::db::Connection& connection, qint32 mode, const QVariantList& parameters) {
    using platform::BoxAnswer;
    using platform::BoxButtons;
    using platform::BoxIcon;
    using platform::MousePointer;

    // Remembers whether the hourglass was put up here, so a caller that already shows it still has
    // it after the return.
    const bool setsPointer = ctx.ui.pointer() != MousePointer::Hourglass;
    if (setsPointer) ctx.ui.setPointer(MousePointer::Hourglass);

    try {
        // Closing first lets the same record set be reused for a new source; a failure to close is
        // ignored.
        if (records.state() == platform::db::State::Open) records.close();
    } catch (const platform::db::Error&) {
        // A record set in an odd state never stops the open.
    }

    if (const auto access = common::accessMode(mode)) {
        // The loop is left only by a successful open (break) or by the false return.
        for (;;) {
            try {
                records.open(source, connection, access->cursor, access->lock, parameters);
                break;
            } catch (const platform::db::Error& e) {
                // The default pointer is restored before any message box, so neither the question
                // nor the stop box shows under the hourglass.
                ctx.ui.setPointer(MousePointer::Default);
                // A No, or any other error number, falls through to the log and the stop box.
                if (e.number() == kTableLocked &&
                    ctx.ui.message(QStringLiteral("A tabela já está aberta por outro aplicativo. "
                                                  "Deseja tentar a abertura novamente?"),
                                   BoxIcon::Question, BoxButtons::YesNo,
                                   QStringLiteral("Abertura de tabela"),
                                   BoxAnswer::Yes) == BoxAnswer::Yes)
                    continue;
                GravaErro(ctx, QStringLiteral("funcoesdiv.abretabela"), e.number(),
                          e.description());
                ctx.ui.message(QStringLiteral("Não foi possível abrir a tabela!") + QChar('\r') +
                                   e.description(),
                               BoxIcon::Stop, BoxButtons::Ok,
                               QStringLiteral("Erro na Abertura da Tabela"));
                return false;
            }
        }
    }

    if (setsPointer) ctx.ui.setPointer(MousePointer::Default);
    return true;
}

}  // namespace qv
