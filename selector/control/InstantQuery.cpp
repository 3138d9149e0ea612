#include "selector/control/InstantQuery.h"

#include "selector/shared/SharedState.h"

#include <QRegularExpression>

namespace brelux {

namespace {

struct Builder {
    PartyQuery q;
    void append(const QString& sql) {
        q.text += sql;
        q.bound += sql;
    }
    void appendValue(const QString& value) {
        q.text += QLatin1Char('\'') + value + QLatin1Char('\'');
        q.bound += QLatin1Char('?');
        q.parameters << value;
    }
};

QStringList words(const QString& chave) {
    return chave.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// One word against every field.
void appendWord(Builder& b, const QString& word) {
    const QString pattern = QLatin1Char('%') + word.toUpper() + QLatin1Char('%');
    b.append(QStringLiteral("(upper(cf_nome) like "));
    b.appendValue(pattern);
    b.append(QStringLiteral(" or upper(cf_apelido) like "));
    b.appendValue(pattern);
    b.append(QStringLiteral(" or cf_docto = "));
    b.appendValue(word);
    b.append(QStringLiteral(" or cf_fone = "));
    b.appendValue(word);
    b.append(QStringLiteral(" or cf_codigo = "));
    b.appendValue(word);
    b.append(QStringLiteral(")"));
}

void appendExact(Builder& b, const QString& key) {
    b.append(QStringLiteral("(cf_codigo = "));
    b.appendValue(key);
    b.append(QStringLiteral(" or cf_docto = "));
    b.appendValue(key);
    b.append(QStringLiteral(")"));
}

}  // namespace

std::optional<PartyQuery> instantQuery(const QString& chave, const InstantTarget& target,
                                       int limit) {
    const QStringList keyWords = words(chave);
    if (keyWords.isEmpty()) return std::nullopt;
    const QString key = chave.trimmed();
    Builder b;
    b.append(QStringLiteral("select * from ") + QualificaTabela(target.tabela) +
             QStringLiteral(" where cf_desabilitado = 'N'"));
    if (!trimBlanks(target.condicao).isEmpty()) b.append(QStringLiteral(" and ") + target.condicao);
    b.append(QStringLiteral(" and ("));
    appendExact(b, key);
    b.append(QStringLiteral(" or ("));
    for (qsizetype i = 0; i < keyWords.size(); ++i) {
        if (i > 0) b.append(QStringLiteral(" and "));
        appendWord(b, keyWords[i]);
    }
    b.append(QStringLiteral(")) order by case when "));
    appendExact(b, key);
    b.append(QStringLiteral(" then 0 when upper(cf_nome) like "));
    b.appendValue(key.toUpper() + QLatin1Char('%'));
    b.append(QStringLiteral(" then 1 else 2 end, cf_nome"));
    if (limit > 0) b.append(QStringLiteral(" limit %1").arg(limit));
    return b.q;
}

}  // namespace brelux
