#pragma once
// The party queries of the selector, each in two forms: the text with the key written into it
// between apostrophes (the control keeps it as its SQL text, for the host and for support to
// read) and the text that runs, with a ? where that literal stands and the key bound to it.
// Whatever the user types is never part of the SQL that runs. The host's condition is SQL of the
// host's own and goes into both forms as it is.

#include <QString>
#include <QVariantList>

namespace brelux {

struct PartyQuery {
    QString text;             // as kept: the key spliced in
    QString bound;            // as run: a ? for the key
    QVariantList parameters;  // the key's value, or nothing when the query has no key filter
};

// The mode item's texts the search knows.
inline const QString kModoCodigo = QStringLiteral("1-Código");
inline const QString kModoNome = QStringLiteral("2-Nome");
inline const QString kModoApelido = QStringLiteral("3-Apelido");
inline const QString kModoDocto = QStringLiteral("4-Docto");
inline const QString kModoFone = QStringLiteral("5-Fone");
inline const QString kModoSemCadastro = QStringLiteral("6-Sem Cadastro");

// The text without the blanks (spaces) at both ends.
QString trimBlanks(const QString& text);

// The search: enabled parties of the table, the host's condition, and the filter of the mode
// text (an empty mode compares the document; an unknown mode, a card operator's, adds nothing).
// Name and alias compare with like against '%' + the key in upper case + '%'.
PartyQuery searchQuery(const QString& modo, const QString& chave, const QString& tabela,
                       const QString& condicao);
// The lookup by document: every party of the table (disabled ones too) holding the document
// exactly as given, and the host's condition.
PartyQuery doctoQuery(const QString& docto, const QString& tabela, const QString& condicao);

}  // namespace brelux
