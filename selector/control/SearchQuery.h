#pragma once
// The party queries of the selector, each in two forms: the text with the key written into it
// between apostrophes (the control keeps it as its SQL text, for the host and for support to
// read) and the text that runs, with a ? where that literal stands and the key bound to it.
// Whatever the user types is never part of the SQL that runs. The host's condition is SQL of the
// host's own and goes into both forms as it is.
//
// The text that runs says what the kept text means on the engine at hand, whatever the key holds:
// - on PostgreSQL a like comparison has no escape character (there the backslash would be one),
//   and a comparison with a value holding a NUL character, which no text of that engine holds, is
//   false (the engine refuses such a value);
// - on SQLite, whose like stops at a NUL and refuses a pattern over 50,000 bytes, a run of % in a
//   like pattern runs as one %, and a pattern that still holds a NUL or is longer than that looks
//   for the key with instr in the column upper-cased as like compares it (letters a to z without
//   regard to case, any other character as it is), the wildcards % and _ of such a key then taken
//   as the characters they are.
// Other data sources run the kept text's comparisons as they stand.

#include "selector/control/SqlDialect.h"

#include <QString>
#include <QVariantList>

namespace brelux {

struct PartyQuery {
    QString text;             // as kept: the key spliced in
    QString bound;            // as run: a ? for the key
    QVariantList parameters;  // the key's value, or nothing when the query has no key filter
};

// The mode item's texts the search knows.
inline const QString kModeCode = QStringLiteral("1-Código");
inline const QString kModeName = QStringLiteral("2-Nome");
inline const QString kModeAlias = QStringLiteral("3-Apelido");
inline const QString kModeDocument = QStringLiteral("4-Docto");
inline const QString kModePhone = QStringLiteral("5-Fone");
inline const QString kModeWalkIn = QStringLiteral("6-Sem Cadastro");
// The fixed modes, in the mode list's order (their numbers are their places).
inline const QString kFixedModes[] = {kModeCode,     kModeName,  kModeAlias,
                                      kModeDocument, kModePhone, kModeWalkIn};

// The search: enabled parties of the table, the host's condition, and the filter of the mode
// text (an empty mode compares the document; an unknown mode, a card operator's, adds nothing).
// Name and alias compare with like against '%' + the key in upper case + '%'. The text that runs
// is the dialect's (Other when none is given).
PartyQuery searchQuery(const QString& modo, const QString& chave, const QString& tabela,
                       const QString& condicao);
PartyQuery searchQuery(const QString& modo, const QString& chave, const QString& tabela,
                       const QString& condicao, SqlDialect dialect);
// The lookup by document: every party of the table (disabled ones too) holding the document
// exactly as given, and the host's condition.
PartyQuery doctoQuery(const QString& docto, const QString& tabela, const QString& condicao);
PartyQuery doctoQuery(const QString& docto, const QString& tabela, const QString& condicao,
                      SqlDialect dialect);

// The longest like pattern SQLite compares, in bytes of UTF-8.
inline constexpr qsizetype kSqliteLikePatternLimit = 50000;

}  // namespace brelux
