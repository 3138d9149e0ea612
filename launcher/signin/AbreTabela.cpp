#include "launcher/signin/AbreTabela.h"

#include "common/AccessMode.h"
#include "launcher/core/ErrorLog.h"
#include "platform/db/Error.h"

namespace qv {

namespace {
// The number that a table held by another connection raises.
constexpr qint32 kTabelaBloqueada = platform::db::errors::Locked;
}  // namespace

bool abretabela(AppContext& ctx, platform::db::Recordset& registros, const QString& fonte,
                platform::db::Connection& conexao, qint32 modo, const QVariantList& parametros) {
    using platform::BoxAnswer;
    using platform::BoxButtons;
    using platform::BoxIcon;
    using platform::MousePointer;

    const bool ponteiroNosso = ctx.ui.pointer() != MousePointer::Hourglass;
    if (ponteiroNosso) ctx.ui.setPointer(MousePointer::Hourglass);

    try {
        if (registros.state() == platform::db::State::Open) registros.close();
    } catch (const platform::db::Error&) {
        // A record set in an odd state never stops the open.
    }

    if (const auto acesso = common::accessMode(modo)) {
        for (;;) {
            try {
                registros.open(fonte, conexao, acesso->cursor, acesso->lock, parametros);
                break;
            } catch (const platform::db::Error& e) {
                ctx.ui.setPointer(MousePointer::Default);
                if (e.number() == kTabelaBloqueada &&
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

    if (ponteiroNosso) ctx.ui.setPointer(MousePointer::Default);
    return true;
}

}  // namespace qv
