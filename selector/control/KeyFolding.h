#pragma once
// How the selector compares what the clerk means rather than what was typed: a key and a stored
// text are folded alike and then compared. Each folding exists twice, as a function over a key
// and as an SQL expression over a column, built from one table of characters, so that the
// engine computes exactly what the function computes (and an index over the expression serves
// the comparison). The expressions use only what each engine has built in: nested replace,
// lower and upper on SQLite; translate on PostgreSQL.
//
// - Names fold their accents off and their letters to lower case: JOSÉ, José and jose all read
//   jose, Ç reads c. The accented letters are those of the Latin-1 range (À to ÿ, both cases; Æ,
//   Ð, Þ and ß stay as they are), the combining accents (grave, acute, circumflex, tilde,
//   diaeresis, ring, cedilla) are dropped, and A to Z become a to z; any other character stays.
// - Documents and phones fold to what is left without blanks and punctuation: blanks (and the
//   no-break space) and the marks . - / ( ) + , _ : ; * # \ ' " ` are dropped, a to z become A
//   to Z; any other character stays. So 123.456.789-09 and " 123 456 789 09 " both read
//   12345678909, 12.abc.345/01de-35 reads 12ABC34501DE35 and (11) 98765-4321 reads 11987654321.
//
// SQLite's parser takes only a few dozen nested calls, so the name folding (62 replacements) runs
// there as a scalar subquery in stages; the document folding is one nest of calls, which an
// expression index can hold.

#include "selector/control/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace brelux {

QString foldName(const QString& text);
QString foldCharacters(const QString& text);

// The words of a key: its pieces between whitespace (blanks, tabs, line ends, no-break spaces).
QStringList keyWords(const QString& key);

// The last `count` characters of the text (whole characters, never half a surrogate pair), as
// substr(x, -count) on SQLite and right(x, count) on PostgreSQL take them.
QString lastCharacters(const QString& text, int count);
// The number of characters (Unicode code points) of the text, as the engines count them.
qsizetype characterCount(const QString& text);

// The foldings as SQL over an expression (a column name), for SQLite and PostgreSQL; an empty
// text for any other dialect.
QString foldNameSql(const QString& expression, SqlDialect dialect);
QString foldCharactersSql(const QString& expression, SqlDialect dialect);
// The last `count` characters of an expression's value, in SQL.
QString lastCharactersSql(const QString& expression, int count, SqlDialect dialect);

}  // namespace brelux
