#pragma once
// The search by meaning: when a mode's own query finds no party, the selector looks once more
// for what the key means rather than for the text as typed (see KeyFolding.h for the foldings):
//
// - name and alias: every word of the key is part of the folded name (or alias), in any order:
//   "jose silva" finds JOSÉ DA SILVA and SILVA, JOSÉ;
// - document (and the search without a mode): the folded key equals the folded document, so
//   123.456.789-09, 12345678909 and " 123 456 789 09 " find the same party, and so do the
//   lower-case and capital forms of an alphanumeric CNPJ;
// - phone: the folded key equals the folded phone; a key of 8 or 9 digits also finds a number
//   stored with an area code (its last 8 or 9 digits are the key);
// - code: the key without the whitespace around it.
//
// Disabled parties and the host's condition are treated as in the mode's own query, and every
// character of the key is ordinary text: % and _ are no wildcards here, quotes and backslashes
// are characters, the key is bound as a value. SQLite and PostgreSQL only; another data source
// keeps to the mode's own query.
//
// The queries are built from the key, the fields to compare, the table, the host's condition and
// the dialect alone, so that any caller (the control, a worker with its own connection) can build
// and run them.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "selector/control/SearchQuery.h"
#include "selector/control/SqlDialect.h"

#include <QList>
#include <QString>

#include <optional>

namespace brelux {

// How a field compares with the key.
enum class KeyMeaning {
    Words,       // each folded word of the key is part of the folded text
    Characters,  // the folded key equals the folded text
    Phone,       // as Characters; 8 or 9 digits also the end of a longer number
    Code,        // the key without whitespace around it equals the text
};

struct MeaningField {
    QString column;
    KeyMeaning meaning;
};

struct MeaningTarget {
    QString tabela;    // the party table, as the host names it (written through QualificaTabela)
    QString condicao;  // the host's condition
    SqlDialect dialect = SqlDialect::Other;
    // SQLite: the table's word index (SearchIndexes.h) is there to narrow the words' search.
    bool wordIndex = false;
};

// At most this many different words are looked for; a key of more words (a pasted text) means no
// party.
inline constexpr int kMaxMeaningWords = 64;

// The enabled parties meeting the host's condition of which any field holds what the key means,
// in the order of `orderBy` when given. None when the key means nothing to look for (no word, no
// letter or digit, more words than kMaxMeaningWords) or the dialect is Other.
std::optional<PartyQuery> meaningQuery(const QString& chave, const QList<MeaningField>& fields,
                                       const MeaningTarget& target, const QString& orderBy = {});

// One field's comparison with what the key means, in parentheses, for a caller that joins
// comparisons its own way (the search while typing); none when the key means nothing for the
// field or the dialect is Other.
std::optional<PartyQuery> meaningComparison(const QString& chave, const MeaningField& field,
                                            const MeaningTarget& target);

// The fields and the order of a mode of the selector's list (none for a card operator's mode or
// "6-Sem Cadastro").
QList<MeaningField> meaningFields(const QString& modo);
QString meaningOrder(const QString& modo);

// Whether the SQLite word index of the table is there, asked of the connection (false on any
// failure and on any other engine).
bool hasWordIndex(platform::db::Connection& conexao, const QString& tabela);
// The question hasWordIndex asks (one row, one number: 2 when the index is there), built here
// for a connection that another thread asks it on.
PartyQuery wordIndexProbe(const QString& tabela);

// After the mode's own query found nothing: opens the search by meaning into the record set
// through AbreRegistros (which reports a failure and returns false). True, with the record set
// left as it is, when there is nothing more to look for.
bool openMeaningSearch(platform::db::Recordset& registros, const QString& modo,
                       const QString& chave, const QString& tabela, const QString& condicao,
                       platform::db::Connection& conexao);

}  // namespace brelux
