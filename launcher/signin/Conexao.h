#pragma once
// The connection to the company database: the connection string assembled from the configuration
// file for the database kind, and the (re)opening of the process-wide connection cnConexao.

#include "launcher/core/AppContext.h"
#include "launcher/core/Keys.h"

#include <QString>

namespace qv {

// Assembles strConexao for the kind read from "Conexao"/"Banco" (kept in strSql meanwhile), as
// the module programs assemble theirs (suite::assembleConnection): "Access" takes the value of key
// "Access" whole and empties servidor (the caller shows it in the dialog's server field);
// "SQLServer" puts the server name between the values of "SQLServer" and "SQLServer1"; "Oracle"
// puts password, user name and server name between the values of "Oracle" to "Oracle3", in that
// order; any other kind takes the value of the key of that name whole (an empty text for an empty
// kind). The three texts are used exactly as typed. A relative SQLite file is taken from the
// launcher's folder. Returns what a failure's description adds when a value may have been cut at
// the read width (empty when none may have been).
QString MontaConexao(AppContext& ctx, const QString& usuario, const QString& senha,
                     QString& servidor);

// (Re)opens cnConexao with strConexao: creates it on first use, closes it when it is not closed,
// asks for a client-side cursor and mode 0, and opens it with no user name, no password and
// unspecified options. Raises platform::db::Error on failure (the caller reports it).
void AbreConexao(AppContext& ctx);

// The table name with one blank before and one after.
QString BDTabela(const QString& Tabela);

}  // namespace qv
