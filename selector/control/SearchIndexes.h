#pragma once
// The indexes that serve the search by meaning (MeaningSearch.h) over a large party table, as the
// statements that make them on a company database. They use only what the engine has (no
// function of this program), so every other program that writes the party table goes on as
// before:
//
// - PostgreSQL (extension pg_trgm): GIN trigram indexes over the folded name and alias, a btree
//   index over the folded document and one over the last 8 characters of the folded phone.
// - SQLite (FTS5, as Debian's SQLite has): the word index <table>_search, an FTS5 table with the
//   trigram tokenizer over the folded name and alias, one row per party code (the codes in
//   <table>_search_id), kept in step with the party table by three triggers; and expression
//   indexes over the folded document and the last 8 characters of the folded phone. A program
//   that writes the party table then needs an SQLite with FTS5.
//
// Without them the search by meaning finds the same parties, reading the whole table.

#include "selector/control/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace brelux {

// The party columns that the SQLite word index holds, under the same names.
const QStringList& wordIndexColumns();

// The names of the SQLite word index and of its table of codes, for a party table (which may be
// written after a schema and a point: the index lies beside it).
QString wordIndexTable(const QString& table);
QString wordIndexCodes(const QString& table);

// The statements that make the indexes, in order, for SQLite or PostgreSQL (none for another
// dialect). On PostgreSQL the extension pg_trgm must exist; `trigramOperators` names its GIN
// operator class (schema-qualified when the extension's schema is not on the search path).
QStringList searchIndexStatements(const QString& table, SqlDialect dialect,
                                  const QString& trigramOperators = QStringLiteral("gin_trgm_ops"));

}  // namespace brelux
