/*
 * Builds the selector's party queries, each as a kept text with the key spliced in and a run text
 * that binds the key. searchQuery and doctoQuery lay out the select through one QueryText, and
 * appendEquals and appendContains write the key's comparison as the dialect needs it. On
 * PostgreSQL a key holding a NUL runs as 1 = 0, while the kept text still shows the literal
 * comparison. On SQLite an over-long or NUL-holding like pattern first has its runs of % folded,
 * and only then falls back to instr. The two-argument overloads run as SqlDialect::Other.
 */
#include "selector/control/SearchQuery.h"

#include "common/Text.h"
#include "selector/control/QueryText.h"
#include "selector/shared/SharedState.h"

#include <QRegularExpression>

namespace brelux {

namespace detail {

void QueryText::appendCondition(const QString& condicao) {
    // A condition of blanks only adds nothing, so an empty host condition never leaves a dangling
    // " and " in either form.
    if (!common::trimBlanks(condicao).isEmpty()) append(QStringLiteral(" and ") + condicao);
}

}  // namespace detail

namespace {

using detail::QueryText;

bool holdsNul(const QString& value) {
    return value.contains(QChar(u'\0'));
}

// "<column> = <value>", as the dialect runs it.
void appendEquals(QueryText& b, const QString& column, const QString& value, SqlDialect dialect) {
    // The engine refuses a value holding a NUL, so only the kept text shows the comparison and the
    // run text is the always-false 1 = 0, with nothing bound.
    if (dialect == SqlDialect::PostgreSQL && holdsNul(value)) {
        b.keptOnly(column + QStringLiteral(" = '") + value + QLatin1Char('\''));
        b.runOnly(QStringLiteral("1 = 0"));
        return;
    }
    b.append(column + QStringLiteral(" = "));
    b.appendValue(value);
}

// "<column> like '%<upper>%'", as the dialect runs it.
void appendContains(QueryText& b, const QString& column, const QString& upper, SqlDialect dialect) {
    const QString pattern = QLatin1Char('%') + upper + QLatin1Char('%');
    const auto kept = [&] {
        b.keptOnly(column + QStringLiteral(" like '") + pattern + QLatin1Char('\''));
    };
    if (dialect == SqlDialect::PostgreSQL) {
        if (holdsNul(upper)) {
            kept();
            b.runOnly(QStringLiteral("1 = 0"));
            return;
        }
        b.append(column + QStringLiteral(" like "));
        b.appendValue(pattern);
        b.runOnly(QStringLiteral(" escape ''"));
        return;
    }
    // The cap is counted in UTF-8 bytes, not characters: 25,000 'Ç' make 50,000 bytes, so with the
    // two % the pattern is 50,002 bytes and does not fit.
    const auto fits = [](const QString& p) { return p.toUtf8().size() <= kSqliteLikePatternLimit; };
    if (dialect == SqlDialect::SQLite && (holdsNul(upper) || !fits(pattern))) {
        kept();
        // A run of % means what one % means: a key of wildcards fits the cap that way.
        static const QRegularExpression percents(QStringLiteral("%%+"));
        // For a key of 60,000 '%', the pattern of 60,002 '%' folds to a single "%" that fits and
        // matches like the original.
        const QString runs = QString(pattern).replace(percents, QStringLiteral("%"));
        if (!holdsNul(upper) && fits(runs)) {
            b.runOnly(column + QStringLiteral(" like "));
            b.bind(runs);
            return;
        }
        // This is reached when the key holds a NUL or the folded pattern still passes the cap; the
        // key is bound as it stands, without the % around it.
        b.runOnly(QStringLiteral("instr(upper(") + column + QStringLiteral("), "));
        b.bind(upper);
        b.runOnly(QStringLiteral(") > 0"));
        return;
    }
    b.append(column + QStringLiteral(" like "));
    b.appendValue(pattern);
}

}  // namespace

PartyQuery searchQuery(const QString& modo, const QString& chave, const QString& tabela,
                       const QString& condicao) {
    return searchQuery(modo, chave, tabela, condicao, SqlDialect::Other);
}

PartyQuery searchQuery(const QString& modo, const QString& chave, const QString& tabela,
                       const QString& condicao, SqlDialect dialect) {
    // Every search keeps only parties whose cf_desabilitado is 'N', ahead of the host's condition.
    const QString p = QStringLiteral("cf_");
    QueryText b;
    b.append(QStringLiteral("select * from ") + QualificaTabela(tabela) +
             QStringLiteral(" where ") + p + QStringLiteral("desabilitado = 'N'"));
    b.appendCondition(condicao);
    // Equality compares the key without surrounding blanks, while name and alias compare the key
    // as given, blanks included, upper-cased.
    const QString trimmed = common::trimBlanks(chave);
    const auto equals = [&](const char* column) {
        b.append(QStringLiteral(" and "));
        appendEquals(b, p + QLatin1String(column), trimmed, dialect);
    };
    const auto like = [&](const char* column) {
        b.append(QStringLiteral(" and "));
        appendContains(b, p + QLatin1String(column), chave.toUpper(), dialect);
        // Only the like modes sort, by the column they compare; equality modes add no order.
        b.append(QStringLiteral(" order by ") + p + QLatin1String(column));
    };
    // An empty mode compares the document; a mode text not listed here adds no key filter, so the
    // query lists every enabled party matching the condition.
    if (modo.isEmpty() || modo == kModeDocument)
        equals("docto");
    else if (modo == kModeCode)
        equals("codigo");
    else if (modo == kModeName)
        like("nome");
    else if (modo == kModeAlias)
        like("apelido");
    else if (modo == kModePhone)
        equals("fone");
    return b.q;
}

PartyQuery doctoQuery(const QString& docto, const QString& tabela, const QString& condicao) {
    return doctoQuery(docto, tabela, condicao, SqlDialect::Other);
}

PartyQuery doctoQuery(const QString& docto, const QString& tabela, const QString& condicao,
                      SqlDialect dialect) {
    QueryText b;
    b.append(QStringLiteral("select * from ") + QualificaTabela(tabela) +
             QStringLiteral(" where "));
    // The document is compared untrimmed and no cf_desabilitado filter is added, so disabled
    // parties match too; the host's condition follows the comparison.
    appendEquals(b, QStringLiteral("cf_docto"), docto, dialect);
    b.appendCondition(condicao);
    return b.q;
}

}  // namespace brelux
