#include "selector/control/KeyFolding.h"

#include <QHash>

#include <algorithm>

namespace brelux {

namespace {

// The accented letters of names and the plain letter each folds to, in the same order.
const QString& accented() {
    static const QString text =
        QStringLiteral("ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿ");
    return text;
}
const QString& unaccented() {
    static const QString text =
        QStringLiteral("aaaaaaaaaaaacceeeeeeeeiiiiiiiinnoooooooooooouuuuuuuuyyy");
    return text;
}
// The combining accents a name drops: grave, acute, circumflex, tilde, diaeresis, ring, cedilla.
const QString& combiningAccents() {
    static const QString text = QStringLiteral(u"\u0300\u0301\u0302\u0303\u0308\u030A\u0327");
    return text;
}
// What documents and phones drop: blanks and the punctuation they are written with.
const QString& punctuation() {
    static const QString text = QStringLiteral(" .-/()+,_:;*#\\'\"`") + QChar(0x00A0);
    return text;
}
const QString& lowerLetters() {
    static const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    return text;
}
const QString& upperLetters() {
    static const QString text = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return text;
}

// A folding: each character of `from` becomes the character at the same place of `to`, or is
// dropped where `to` has none (as PostgreSQL's translate does).
struct Folding {
    QString from;
    QString to;
    QHash<char16_t, QChar> map;  // a null QChar: dropped

    Folding(QString f, QString t) : from(std::move(f)), to(std::move(t)) {
        for (qsizetype i = 0; i < from.size(); ++i)
            map.insert(from[i].unicode(), i < to.size() ? to[i] : QChar());
    }
    QString apply(const QString& text) const {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const auto it = map.constFind(c.unicode());
            if (it == map.cend())
                out += c;
            else if (!it->isNull())
                out += *it;
        }
        return out;
    }
};

const Folding& nameFolding() {
    static const Folding folding(accented() + upperLetters() + combiningAccents(),
                                 unaccented() + lowerLetters());
    return folding;
}
const Folding& characterFolding() {
    static const Folding folding(lowerLetters() + punctuation(), upperLetters());
    return folding;
}

bool isPrintableAscii(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

// One character as an SQLite expression: a quoted literal, or char(n) for what a reader of the
// statement could not tell apart (combining accents, the no-break space).
QString sqliteCharacter(QChar c) {
    if (c == QLatin1Char('\'')) return QStringLiteral("''''");
    if (isPrintableAscii(c) || (c.unicode() >= 0xC0 && c.unicode() <= 0xFF))
        return QLatin1Char('\'') + QString(c) + QLatin1Char('\'');
    return QStringLiteral("char(%1)").arg(c.unicode());
}

// A PostgreSQL string constant with escapes (E'...'), whatever standard_conforming_strings says:
// backslash and apostrophe escaped, and \uXXXX for what a reader could not tell apart.
QString postgresLiteral(const QString& text) {
    QString out = QStringLiteral("E'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\') + QString(c);
        else if (isPrintableAscii(c) || (c.unicode() >= 0xC0 && c.unicode() <= 0xFF))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('\'');
}

// SQLite's parser takes a few dozen nested calls at most: a folding of more replacements than
// this runs in stages.
constexpr int kReplacementsPerStage = 20;

// SQLite: replace over the characters of `from` outside A to Z (which `caseFunction`, lower or
// upper, takes care of), nested. Up to kReplacementsPerStage replacements the expression is one
// nest of calls; beyond, a scalar subquery whose stages are common table expressions, each taking
// the previous stage's text x (the parser meets them one after the other, not nested):
//   (with fold1(x) as (select R1(lower(<expression>))), fold2(x) as (select R2(x) from fold1)
//    select R3(x) from fold2)
QString sqliteFolding(const QString& expression, const Folding& folding,
                      const QString& caseFunction) {
    QStringList stages;
    QString sql = caseFunction + QLatin1Char('(') + expression + QLatin1Char(')');
    int inStage = 0;
    for (qsizetype i = 0; i < folding.from.size(); ++i) {
        const QChar c = folding.from[i];
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            continue;
        if (inStage == kReplacementsPerStage) {
            stages << sql;
            sql = QStringLiteral("x");
            inStage = 0;
        }
        const QString to =
            i < folding.to.size() ? sqliteCharacter(folding.to[i]) : QStringLiteral("''");
        sql = QStringLiteral("replace(%1, %2, %3)").arg(sql, sqliteCharacter(c), to);
        ++inStage;
    }
    if (stages.isEmpty()) return sql;
    QStringList tables;
    for (qsizetype n = 0; n < stages.size(); ++n)
        tables << QStringLiteral("fold%1(x) as (select %2%3)")
                      .arg(QString::number(n + 1), stages[n],
                           n == 0 ? QString() : QStringLiteral(" from fold%1").arg(n));
    const QString staged =
        QStringLiteral("(with %1 select %2 from fold%3)")
            .arg(tables.join(QStringLiteral(", ")), sql, QString::number(stages.size()));
    // A text of ASCII alone (as many bytes as characters) needs the case function alone, when
    // the folding changes no other ASCII character: half the names of a Brazilian company skip
    // the replacements that way.
    const bool asciiLetters = std::all_of(folding.from.cbegin(), folding.from.cend(), [](QChar c) {
        return c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    if (!asciiLetters) return staged;
    return QStringLiteral(
               "(case when length(%1) = length(cast(%1 as blob)) then %2(%1) else %3 end)")
        .arg(expression, caseFunction, staged);
}

QString postgresFolding(const QString& expression, const Folding& folding) {
    return QStringLiteral("translate(%1, %2, %3)")
        .arg(expression, postgresLiteral(folding.from), postgresLiteral(folding.to));
}

}  // namespace

QString foldName(const QString& text) {
    return nameFolding().apply(text);
}

QString foldCharacters(const QString& text) {
    return characterFolding().apply(text);
}

QStringList keyWords(const QString& key) {
    QStringList words;
    QString word;
    for (const QChar c : key) {
        if (c.isSpace()) {
            if (!word.isEmpty()) words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words << word;
    return words;
}

qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++count;
    }
    return count;
}

QString lastCharacters(const QString& text, int count) {
    qsizetype start = text.size();
    for (int taken = 0; taken < count && start > 0; ++taken) {
        --start;
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) --start;
    }
    return text.mid(start);
}

namespace {

QString foldingSql(const QString& expression, const Folding& folding, const QString& caseFunction,
                   SqlDialect dialect) {
    switch (dialect) {
        case SqlDialect::SQLite:
            return sqliteFolding(expression, folding, caseFunction);
        case SqlDialect::PostgreSQL:
            return postgresFolding(expression, folding);
        case SqlDialect::Other:
            break;
    }
    return {};
}

}  // namespace

QString foldNameSql(const QString& expression, SqlDialect dialect) {
    return foldingSql(expression, nameFolding(), QStringLiteral("lower"), dialect);
}

QString foldCharactersSql(const QString& expression, SqlDialect dialect) {
    return foldingSql(expression, characterFolding(), QStringLiteral("upper"), dialect);
}

QString lastCharactersSql(const QString& expression, int count, SqlDialect dialect) {
    switch (dialect) {
        case SqlDialect::SQLite:
            return QStringLiteral("substr(%1, -%2)").arg(expression, QString::number(count));
        case SqlDialect::PostgreSQL:
            return QStringLiteral("right(%1, %2)").arg(expression, QString::number(count));
        case SqlDialect::Other:
            break;
    }
    return {};
}

}  // namespace brelux
