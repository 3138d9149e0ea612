#pragma once
// What every selector of one host program shares: the service that shows the library's boxes,
// and the three operations the control and its windows call (a table name written into SQL text,
// a record set opened with its failure shown, the position of a state code). The values behind
// the Aux_ properties and the table qualifier are shared the same way; a host reaches them through
// the control's properties.
//
// Thread: the GUI thread. There is one of each per library in a host process, used by every
// selector of the host without locking.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/UiService.h"
#include "selector/shared/BreluxExport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace brelux {

// The service that shows the library's boxes and sets the pointer: by default message boxes titled
// with the host application's name; a host or a test may put its own in place (nullptr puts the
// default back). The service must outlive its use.
BRELUX_EXPORT platform::UiService& ui();
BRELUX_EXPORT void setUi(platform::UiService* service);

// " " + (when eSQLAtual: TabelaAtual + ".") + tabela + " ".
BRELUX_EXPORT QString QualificaTabela(const QString& tabela);

// Closes the record set when open, then opens sql on the connection in access mode 0, 1 or 2 (any
// other mode opens nothing and returns true), binding the parametros to its ? placeholders. Shows
// the hourglass unless it already shows, and puts the default pointer back when it set it. A
// failure shows the stop box "Não foi possível abrir a tabela!" + CR + description, titled
// "[OCX] - Erro na Abertura", leaves the default pointer and the record set closed and returns
// false. Nothing is retried or logged.
BRELUX_EXPORT bool AbreRegistros(platform::db::Recordset& registros, const QString& sql,
                                 platform::db::Connection& conexao, qint32 modo,
                                 const QVariantList& parametros = {});

// The 27 state codes, AC to TO, in the suite's fixed order.
BRELUX_EXPORT const QStringList& stateCodes();
// The position of the code in stateCodes() (exact comparison), or -1.
BRELUX_EXPORT qint16 IndiceUF(const QString& uf);

}  // namespace brelux
