#pragma once
// The values that every selector of one host program shares (not installed: a host reaches them
// through the control's properties). One set per library in a host process, on the GUI thread,
// without locking.

#include "selector/shared/SharedState.h"

#include <QString>

namespace brelux {

// The walk-in party captured by the quick registration window; one value behind each Aux_ property.
struct AuxData {
    QString Nome;
    QString CNPJ;  // CPF or CNPJ as typed, with its punctuation
    QString InsEst;
    QString Ender;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString Fone;
    qint32 Cep = 0;

    bool operator==(const AuxData&) const = default;
};

struct SharedState {
    bool eSQLAtual = false;
    QString TabelaAtual;
    QString SQLAtual;
    qint32 MarcadorEscolhido = 0;
    AuxData DadosAux;
};

// The library's one set of shared values.
SharedState& shared();
// Back to empty texts, zeros and false (for tests; a host never needs it).
void resetShared();

}  // namespace brelux
