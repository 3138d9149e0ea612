#pragma once
// The values that every selector of one host program shares, and the three operations the control
// and its windows call: a table name written into SQL text, a record set opened with its failure
// shown, and the position of a state code.
//
// There is one of each per library in a host process; everything runs on the host's user-interface
// thread, without locking.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/UiService.h"
#include "selector/shared/BreluxExport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace brelux {

// The walk-in party captured by the quick registration window; one value behind each Aux_ property.
struct TipoDadosAux {
    QString Nome;
    QString CNPJ;  // CPF or CNPJ as typed, with its punctuation
    QString InsEst;
    QString Ender;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString Fone;
    qint32 Cep = 0;

    bool operator==(const TipoDadosAux&) const = default;
};

struct SharedState {
    bool eSQLAtual = false;
    QString TabelaAtual;
    QString SQLAtual;
    qint32 MarcadorEscolhido = 0;
    TipoDadosAux DadosAux;
};

// The library's one set of shared values.
BRELUX_EXPORT SharedState& shared();
// Back to empty texts, zeros and false (for tests; a host never needs it).
BRELUX_EXPORT void resetShared();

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
BRELUX_EXPORT const QStringList& estados();
// The position of the code in estados() (exact comparison), or -1.
BRELUX_EXPORT qint16 IndiceUF(const QString& uf);

}  // namespace brelux
