/*
 * Scans SQL text for what every engine treats alike, and converts values between Qt types and the
 * canonical texts. scanSql walks a command once, jumping over quotes, dollar quotes and comments
 * through the helpers, so that only top-level ? and ; are counted; checkCommand turns its result
 * into errors. transactionVerb reads only the first two words. kindOf and parameterText decide how
 * a bound value is passed, while utcTimestamp and zonedTimestamp rewrite timestamp texts read back
 * into UTC with +00, leaving any text they cannot parse as it was. numberForState maps SQLSTATE
 * codes, and some lock messages, to the layer's error numbers.
 */
#include "platform/db/SqlText.h"

#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/text/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace platform::db::detail {

namespace {

using platform::isWordChar;

// The end of a quoted text that starts at i (the opening quote), past its closing quote.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote, bool backslashEscapes) {
    const qsizetype n = s.size();
    ++i;
    while (i < n) {
        const QChar c = s[i];
        // In an escape string a backslash and the character after it are skipped together, so \'
        // does not close the string; a backslash at the very end steps past n and the loop ends.
        if (backslashEscapes && c == QChar('\\')) {
            i += 2;
            continue;
        }
        ++i;
        if (c == quote) {
            // For 'it''s', the quote after "it" is followed by another quote, so both are consumed
            // and the string goes on.
            if (i < n && s[i] == quote) {  // a doubled quote stands for itself
                ++i;
                continue;
            }
            return i;
        }
    }
    // An unterminated quote runs to the end of the text.
    return n;
}

// The tag of a dollar quote starting at i ("$", "$tag$"), or an empty text when none starts there.
QString dollarTag(const QString& s, qsizetype i) {
    // A $ right after a word character or another $ belongs to an identifier or a longer tag, so
    // it opens no quote.
    if (i > 0 && (isWordChar(s[i - 1]) || s[i - 1] == QChar('$'))) return {};
    qsizetype j = i + 1;
    if (j < s.size() && (s[j].isDigit())) return {};  // $1 is a parameter
    while (j < s.size() && isWordChar(s[j])) ++j;
    // The tag keeps both dollars: "$fn$" for $fn$...$fn$, "$$" for $$...$$; a $ followed by word
    // characters and no closing $ gives no tag.
    if (j < s.size() && s[j] == QChar('$')) return s.mid(i, j - i + 1);
    return {};
}

qsizetype skipComment(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    if (s[i] == QChar('-')) {
        while (i < n && s[i] != QChar('\n')) ++i;
        return i;
    }
    int depth = 0;  // block comments nest on PostgreSQL
    while (i < n) {
        if (s[i] == QChar('/') && i + 1 < n && s[i + 1] == QChar('*')) {
            ++depth;
            i += 2;
        } else if (s[i] == QChar('*') && i + 1 < n && s[i + 1] == QChar('/')) {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return n;
}

QString fractionText(int milliseconds) {
    if (milliseconds == 0) return {};
    // The value is padded to three digits before trailing zeros go: 50 ms gives ".050", then
    // ".05".
    QString f = QStringLiteral(".%1").arg(milliseconds, 3, 10, QChar('0'));
    while (f.endsWith(QChar('0'))) f.chop(1);
    return f;
}

QString timeText(QTime t) {
    // 14:30:15 and 120 ms gives "14:30:15.12"; a whole second gets no point at all.
    return t.toString(QStringLiteral("HH:mm:ss")) + fractionText(t.msec());
}

}  // namespace

ScannedSql scanSql(const QString& sql, bool numberPlaceholders) {
    ScannedSql out;
    const qsizetype n = sql.size();
    bool ended = false;  // a top-level ";" was seen
    // How far sql has been copied into text; it stays 0 until a ? is rewritten, which is how the
    // end tells whether anything was.
    qsizetype copied = 0;
    QString& text = out.text;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        // Blanks and comments are skipped before the several check, so "SELECT 1; -- done" stays
        // one statement.
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if ((c == QChar('-') && next == QChar('-')) || (c == QChar('/') && next == QChar('*'))) {
            i = skipComment(sql, i);
            continue;
        }
        if (c == QChar(';')) {
            ended = true;
            ++i;
            continue;
        }
        // Any other character after a top-level ";" starts a second statement.
        if (ended) out.several = true;
        if (c == QChar('\'')) {
            // E or e just before the quote, and not the end of a longer word, makes an escape
            // string: E'a\'b' is one string, while in TYPE'x' the P before E keeps backslashes
            // plain.
            const bool escapes = i > 0 && (sql[i - 1] == QChar('E') || sql[i - 1] == QChar('e')) &&
                                 (i < 2 || !isWordChar(sql[i - 2]));
            i = skipQuoted(sql, i, c, escapes);
        } else if (c == QChar('"')) {
            i = skipQuoted(sql, i, c, false);
        } else if (c == QChar('$')) {
            const QString tag = dollarTag(sql, i);
            if (tag.isEmpty()) {
                ++i;
            } else {
                // The closing tag is searched from past the opening one; an unclosed dollar quote
                // runs to the end, and a lone $ is skipped as one character.
                const qsizetype end = sql.indexOf(tag, i + tag.size());
                i = end < 0 ? n : end + tag.size();
            }
        } else if (c == QChar('?')) {
            ++out.placeholders;
            if (numberPlaceholders) {
                // The text since the last copy point goes first, then the number: "a=? and b=?"
                // becomes "a=$1 and b=$2".
                text += QStringView(sql).mid(copied, i - copied);
                text += QChar('$') + QString::number(out.placeholders);
                copied = i + 1;
            }
            ++i;
        } else {
            ++i;
        }
    }
    // Nothing rewritten returns sql as given; otherwise the tail after the last ? is appended.
    if (copied == 0)
        text = sql;
    else
        text += QStringView(sql).mid(copied);
    return out;
}

void checkCommand(const ScannedSql& scanned, qsizetype values) {
    if (scanned.several)
        throw Error(errors::CommandError, QStringLiteral("Há texto após o fim do comando SQL."));
    // A value count of 0 is not compared with the placeholders.
    if (values != 0 && scanned.placeholders != values)
        wrongValueCount(scanned.placeholders, values);
}

namespace {

// The first words of a command, upper case, past blanks and comments.
QStringList firstWords(const QString& sql, int count) {
    QStringList words;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n && words.size() < count) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != QChar('\n')) ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (isWordChar(sql[i])) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i])) ++i;
            words << sql.mid(start, i - start).toUpper();
        } else {
            break;
        }
    }
    return words;
}

}  // namespace

TransactionVerb transactionVerb(const QString& sql) {
    const QStringList words = firstWords(sql, 2);
    if (words.isEmpty()) return TransactionVerb::None;
    const QString& first = words[0];
    // value() gives an empty text for a one-word command, so "START" alone is None and "COMMIT"
    // alone is Commit.
    const QString second = words.value(1);
    if (first == QLatin1String("BEGIN") ||
        (first == QLatin1String("START") && second == QLatin1String("TRANSACTION")))
        return TransactionVerb::Begin;
    if (first == QLatin1String("COMMIT") || first == QLatin1String("END"))
        return second == QLatin1String("PREPARED") ? TransactionVerb::None
                                                   : TransactionVerb::Commit;
    if (first == QLatin1String("ROLLBACK") || first == QLatin1String("ABORT"))
        return second == QLatin1String("TO") || second == QLatin1String("PREPARED")
                   ? TransactionVerb::None
                   : TransactionVerb::Rollback;
    return TransactionVerb::None;
}

void wrongValueCount(qsizetype wanted, qsizetype given) {
    // Throws InvalidArgument naming both counts; never returns.
    throw Error(
        errors::InvalidArgument,
        QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(wanted).arg(given));
}

ValueKind kindOf(const QVariant& v) {
    // Null is checked before the type, so a null value of any type binds as null.
    if (v.isNull()) return ValueKind::Null;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return ValueKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Real;
        case QMetaType::QByteArray:
            return ValueKind::Bytes;
        case QMetaType::Bool:
            return ValueKind::Boolean;
        // Types not listed, such as strings, dates, times and ULongLong, are bound as text through
        // parameterText.
        default:
            return ValueKind::Text;
    }
}

QByteArray parameterText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString().toUtf8();
        case QMetaType::QByteArray:
            return v.toByteArray();
        case QMetaType::Bool:
            return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        case QMetaType::Double:
        case QMetaType::Float:
            // The fewest digits that read back to the same double, always with a point whatever
            // the locale: 0.1 gives "0.1".
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return timeText(v.toTime()).toLatin1();
        case QMetaType::QDateTime: {
            QDateTime t = v.toDateTime();
            // A value in UTC, at an offset or in a named zone is moved to UTC and marked +00; a
            // local-time value is written as its clock reads, without a zone. 14:30 at -03:00
            // becomes "17:30:00+00".
            const bool zoned = t.timeSpec() != Qt::LocalTime;
            if (zoned) t = t.toUTC();
            return (t.date().toString(Qt::ISODate) + QChar(' ') + timeText(t.time()) +
                    (zoned ? QStringLiteral("+00") : QString()))
                .toLatin1();
        }
        default:
            // Other values take QVariant's own text, such as integers in decimal.
            return v.toString().toUtf8();
    }
}

QByteArray utcTimestamp(QByteArrayView text) {
    // YYYY-MM-DD HH:MM:SS, an optional fraction, then the zone's sign.
    const auto digits = [&](qsizetype from, qsizetype count, int& value) {
        if (from + count > text.size()) return false;
        value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    // 22 is the shortest form accepted: 19 characters of date and time, a sign and two hour
    // digits, as in "2024-03-05 14:30:15+02".
    if (text.size() < 22 || !digits(0, 4, year) || text[4] != '-' || !digits(5, 2, month) ||
        text[7] != '-' || !digits(8, 2, day) || text[10] != ' ' || !digits(11, 2, hour) ||
        text[13] != ':' || !digits(14, 2, minute) || text[16] != ':' || !digits(17, 2, second))
        return text.toByteArray();
    qsizetype i = 19;
    qsizetype fractionEnd = i;
    // The fraction is a point and any digits after it; fractionEnd marks where it stops, or stays
    // at 19 when there is none.
    if (i < text.size() && text[i] == '.') {
        fractionEnd = i + 1;
        while (fractionEnd < text.size() && text[fractionEnd] >= '0' && text[fractionEnd] <= '9')
            ++fractionEnd;
    }
    i = fractionEnd;
    if (i < text.size() && text[i] == ' ') ++i;  // SQL Server writes a blank before the zone
    if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return text.toByteArray();
    const int sign = text[i] == '-' ? -1 : 1;
    int zh = 0, zm = 0, zs = 0;
    // The zone's hours are required; minutes and then seconds each follow only behind a colon.
    if (!digits(i + 1, 2, zh)) return text.toByteArray();
    i += 3;
    if (i < text.size() && text[i] == ':') {
        if (!digits(i + 1, 2, zm)) return text.toByteArray();
        i += 3;
        if (i < text.size() && text[i] == ':') {
            if (!digits(i + 1, 2, zs)) return text.toByteArray();
            i += 3;
        }
    }
    if (i != text.size()) return text.toByteArray();  // BC dates and anything else stay as read
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Impossible fields such as month 13 or hour 25 leave the text as read.
    if (!date.isValid() || !time.isValid()) return text.toByteArray();
    const QDateTime utc =
        QDateTime(date, time, Qt::UTC).addSecs(-sign * (zh * 3600 + zm * 60 + zs));
    // A shift that leaves years 1 to 9999 returns the text as read.
    if (utc.date().year() < 1 || utc.date().year() > 9999) return text.toByteArray();
    QByteArray out = utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    // The fraction comes from the text rather than from QTime, so all its digits survive:
    // ".123000" becomes ".123", and ".000" shrinks to "." and is dropped.
    QByteArray fraction = text.sliced(19, fractionEnd - 19).toByteArray();
    while (fraction.endsWith('0')) fraction.chop(1);
    if (fraction != ".") out += fraction;
    out += "+00";
    return out;
}

QByteArray zonedTimestamp(QByteArrayView text, const QTimeZone& zone) {
    // Only the first 19 characters are read as the local clock; a fraction rides along in the text
    // and utcTimestamp keeps it.
    if (text.size() < 19 || !zone.isValid()) return text.toByteArray();
    const QDateTime local = QDateTime::fromString(QString::fromLatin1(text.first(19)),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!local.isValid()) return text.toByteArray();
    // The offset is taken at that local date and time, so daylight saving on that day counts.
    const int offset = zone.offsetFromUtc(QDateTime(local.date(), local.time(), zone));
    const int magnitude = offset < 0 ? -offset : offset;
    // The offset is appended as +HH:MM:SS: "2024-03-05 14:30:15.5" in a zone at -3 hours becomes
    // "...15.5-03:00:00", then "2024-03-05 17:30:15.5+00".
    const QByteArray withZone = text.toByteArray() + (offset < 0 ? '-' : '+') +
                                QStringLiteral("%1:%2:%3")
                                    .arg(magnitude / 3600, 2, 10, QChar('0'))
                                    .arg(magnitude / 60 % 60, 2, 10, QChar('0'))
                                    .arg(magnitude % 60, 2, 10, QChar('0'))
                                    .toLatin1();
    return utcTimestamp(withZone);
}

namespace {
// Lock failures that some ODBC drivers report as a general error (SQLSTATE HY000) or without a
// state: PostgreSQL's texts, SQL Server's lock time-out (1222), Oracle's busy resource (ORA-00054,
// ORA-30006).
bool textSaysLocked(const QString& text) {
    static const char* const phrases[] = {"lock timeout",          "could not obtain lock",
                                          "deadlock detected",     "could not serialize access",
                                          "lock request time out", "resource busy"};
    for (const char* phrase : phrases)
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

qint32 numberForState(const QString& state, const QString& text) {
    static const QStringList locked{"55P03", "40P01", "40001"};
    static const QStringList timeout{"57014", "HYT00", "HYT01", "HY008"};
    static const QStringList lost{"57P01", "57P02", "57P03", "08S01", "08003", "08007"};
    static const QStringList noTable{"42P01", "42S02", "S0002"};
    static const QStringList noColumn{"42703", "42S22", "S0022"};
    // Exact codes are checked before the class prefixes, so "08S01" is a lost connection rather
    // than CannotConnect.
    if (locked.contains(state)) return errors::Locked;
    if (timeout.contains(state)) return errors::CommandTimeout;
    if (lost.contains(state)) return errors::ConnectionLost;
    if (noTable.contains(state)) return errors::NoSuchTable;
    if (noColumn.contains(state)) return errors::NoSuchColumn;
    if (state == QLatin1String("42501")) return errors::PermissionDenied;
    if (state.startsWith(QLatin1String("23"))) return errors::ConstraintViolated;
    if (state.startsWith(QLatin1String("22"))) return errors::CannotConvert;
    if (state.startsWith(QLatin1String("28"))) return errors::AuthenticationFailed;
    if (state.startsWith(QLatin1String("08"))) return errors::CannotConnect;
    // The message is consulted only when the state is empty or the general HY000.
    if ((state.isEmpty() || state == QLatin1String("HY000")) && textSaysLocked(text))
        return errors::Locked;
    return errors::CommandError;
}

}  // namespace platform::db::detail
