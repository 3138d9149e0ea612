#include "launcher/signin/Conexao.h"

#include "launcher/core/ConfigStore.h"
#include "launcher/core/Keys.h"
#include "platform/db/Connection.h"

namespace qv {

void MontaConexao(AppContext& ctx, const QString& usuario, const QString& senha,
                  QString& servidor) {
    ctx.strSql = LeINI(ctx, config::Conexao, config::Banco);
    const QString kind = ctx.strSql;
    ctx.strConexao = kind.isEmpty() ? QString() : LeINI(ctx, config::Conexao, kind);
    if (kind == banco::Access) {
        servidor.clear();
    } else if (kind == banco::SQLServer) {
        ctx.strConexao =
            ctx.strConexao + servidor + LeINI(ctx, config::Conexao, config::SQLServer1);
    } else if (kind == banco::Oracle) {
        ctx.strConexao = ctx.strConexao + senha + LeINI(ctx, config::Conexao, config::Oracle1);
        ctx.strConexao = ctx.strConexao + usuario + LeINI(ctx, config::Conexao, config::Oracle2);
        ctx.strConexao = ctx.strConexao + servidor + LeINI(ctx, config::Conexao, config::Oracle3);
    }
}

void AbreConexao(AppContext& ctx) {
    using platform::db::Connection;
    if (!ctx.cnConexao) ctx.cnConexao = std::make_shared<Connection>();
    Connection& cn = *ctx.cnConexao;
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
