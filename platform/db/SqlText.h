#pragma once
// Inside the database layer: what every engine does alike with a command's text and values.
//
// Canonical texts of values (the same on every engine, whatever the engine stores):
// - a date: YYYY-MM-DD;
// - a time: HH:MM:SS, then a point and the fraction of a second when it is not zero (as many
//   digits as the engine keeps, trailing zeros dropped: 14:30:15.12);
// - a timestamp: the date, a blank and the time (2024-03-05 14:30:15.123456);
// - a timestamp with a time zone: the same instant in UTC, followed by +00
//   (2024-03-05 17:30:15.123+00), whatever zone the value was written in or the server uses.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTimeZone>
#include <QVariant>

namespace platform::db::detail {

struct ScannedSql {
    QString text;          // with each ? replaced by $1, $2 ... when asked to number them
    int placeholders = 0;  // ? outside quotes and comments
    bool several = false;  // more than one statement (text after a ";" but blanks and comments)
};

// Reads quotes ('...', E'...', "..."), dollar quotes ($tag$...$tag$) and comments (--, /* */)
// so that a ? or ; inside them counts for nothing.
ScannedSql scanSql(const QString& sql, bool numberPlaceholders);

// Raises -2147217900 for a command of several statements (refused on every engine) and
// -2146825287 when the number of values differs from the number of placeholders.
void checkCommand(const ScannedSql& scanned, qsizetype values);
[[noreturn]] void wrongValueCount(qsizetype wanted, qsizetype given);

// What a command does to a transaction, by its first words: BEGIN and START TRANSACTION begin
// one; COMMIT and END end it keeping its work; ROLLBACK and ABORT end it dropping its work
// (ROLLBACK TO SAVEPOINT and ROLLBACK PREPARED are none of these).
enum class TransactionVerb { None, Begin, Commit, Rollback };
TransactionVerb transactionVerb(const QString& sql);

// How an engine binds a value: as a whole number, a real number, bytes, a boolean, or text.
enum class ValueKind { Null, Integer, Real, Bytes, Boolean, Text };
ValueKind kindOf(const QVariant& value);

// The text of a bound value: numbers in the C locale, booleans as true/false, dates and times in
// the canonical texts above. Byte arrays are their bytes.
QByteArray parameterText(const QVariant& value);

// A timestamp with a time zone (YYYY-MM-DD HH:MM:SS[.fff][+-HH[:MM[:SS]]]) in its canonical text;
// any other text unchanged.
QByteArray utcTimestamp(QByteArrayView text);
// A timestamp written without its zone (YYYY-MM-DD HH:MM:SS[.fff]) as the clock of `zone` reads,
// in its canonical text; any other text unchanged.
QByteArray zonedTimestamp(QByteArrayView text, const QTimeZone& zone);

}  // namespace platform::db::detail
