/*
 * Assembles the connection text from the configuration and opens the shared connection with it.
 * MontaConexao must run before AbreConexao, which reads strConexao.
 */
#include "launcher/signin/Conexao.h"

#include "common/suite/Contract.h"
#include "launcher/core/Keys.h"
#include "platform/db/Connection.h"

namespace qv {

QString MontaConexao(AppContext& ctx, const QString& usuario, const QString& senha,
                     QString& servidor) {
    const suite::AssembledConnection assembled =
        suite::assembleConnection(ctx.strArquivoINI, ctx.programFolder, usuario, senha, servidor);
    ctx.strSql = assembled.kind;
    ctx.strConexao = assembled.text;
    if (assembled.kind == banco::Access) servidor.clear();
    return suite::cutNote(assembled);
}

void AbreConexao(AppContext& ctx) {
    using platform::db::Connection;
    // The connection is created on first use and kept in the context, so later opens reuse the
    // same object.
    if (!ctx.cnConexao) ctx.cnConexao = std::make_shared<Connection>();
    Connection& cn = *ctx.cnConexao;
    // Closing first lets a second sign-in attempt reopen with a new string.
    if (cn.state() != platform::db::State::Closed) cn.close();
    cn.setConnectionString(ctx.strConexao);
    cn.setCursorLocation(platform::db::CursorLocation::Client);
    cn.setMode(0);
    cn.open(QString(), QString(), QString(), -1);
}

QString BDTabela(const QString& Tabela) {
    return QChar(' ') + Tabela + QChar(' ');
}

}  // namespace qv
