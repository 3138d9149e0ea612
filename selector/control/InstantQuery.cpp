#include "selector/control/InstantQuery.h"

#include "selector/control/KeyFolding.h"
#include "selector/control/QueryText.h"
#include "selector/control/SearchIndexes.h"
#include "selector/shared/SharedState.h"

#include <vector>

namespace brelux {

namespace {

using detail::QueryText;

// The fields a word of the key may match, each by its meaning.
const QList<MeaningField>& wordFields() {
    static const QList<MeaningField> fields = {
        {QStringLiteral("cf_nome"), KeyMeaning::Words},
        {QStringLiteral("cf_apelido"), KeyMeaning::Words},
        {QStringLiteral("cf_docto"), KeyMeaning::Characters},
        {QStringLiteral("cf_fone"), KeyMeaning::Phone},
        {QStringLiteral("cf_codigo"), KeyMeaning::Code},
    };
    return fields;
}

// The comparisons joined by `joint`, in parentheses; none when there are none.
std::optional<PartyQuery> joined(const std::vector<PartyQuery>& parts, const QString& joint) {
    if (parts.empty()) return std::nullopt;
    QueryText b;
    b.append(QStringLiteral("("));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) b.append(joint);
        b.appendQuery(parts[i]);
    }
    b.append(QStringLiteral(")"));
    return b.q;
}

// One word against every field.
std::optional<PartyQuery> wordMatch(const QString& word, const MeaningTarget& target) {
    std::vector<PartyQuery> fields;
    for (const MeaningField& field : wordFields())
        if (const auto one = meaningComparison(word, field, target)) fields.push_back(*one);
    return joined(fields, QStringLiteral(" or "));
}

// The code or the document equal to the whole key.
std::optional<PartyQuery> exactMatch(const QString& chave, const MeaningTarget& target) {
    std::vector<PartyQuery> fields;
    for (const MeaningField& field :
         {MeaningField{QStringLiteral("cf_codigo"), KeyMeaning::Code},
          MeaningField{QStringLiteral("cf_docto"), KeyMeaning::Characters}})
        if (const auto one = meaningComparison(chave, field, target)) fields.push_back(*one);
    return joined(fields, QStringLiteral(" or "));
}

// The folded name begins with the folded key (its words one blank apart). On PostgreSQL as a like
// pattern, which the trigram index of the folded name serves; on SQLite by the key's place.
PartyQuery beginsWith(const QStringList& words, const MeaningTarget& target) {
    const QString key = foldName(words.join(QLatin1Char(' ')));
    const QString folded = foldNameSql(QStringLiteral("cf_nome"), target.dialect);
    QueryText b;
    if (target.dialect == SqlDialect::PostgreSQL) {
        QString pattern;
        for (const QChar c : key) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
        b.append(folded + QStringLiteral(" like "));
        b.appendValue(pattern + QLatin1Char('%'));
    } else {
        b.append(QStringLiteral("instr(") + folded + QStringLiteral(", "));
        b.appendValue(key);
        b.append(QStringLiteral(") = 1"));
    }
    return b.q;
}

// The characters a stored name may begin with when its folded form begins with `folded`: the
// letter in capitals and small, with each accent; any other character itself.
QList<QChar> firstCharacters(QChar folded) {
    QList<QChar> found;
    const auto consider = [&](QChar c) {
        if (foldName(QString(c)) == QString(folded)) found << c;
    };
    for (char16_t c = u'A'; c <= u'Z'; ++c) consider(QChar(c));
    for (char16_t c = u'a'; c <= u'z'; ++c) consider(QChar(c));
    for (char16_t c = 0xC0; c <= 0xFF; ++c) consider(QChar(c));
    if (found.isEmpty()) found << folded;
    return found;
}

struct Parts {
    std::optional<PartyQuery> exact;
    std::vector<PartyQuery> words;
};

std::optional<Parts> partsOf(const QString& chave, const QStringList& words,
                             const MeaningTarget& target) {
    if (target.dialect == SqlDialect::Other) return std::nullopt;
    if (words.isEmpty() || words.size() > kMaxMeaningWords) return std::nullopt;
    Parts parts;
    for (const QString& word : words)
        if (const auto one = wordMatch(word, target)) parts.words.push_back(*one);
    parts.exact = exactMatch(chave, target);
    if (parts.words.empty() && !parts.exact) return std::nullopt;
    return parts;
}

// select <columns> from <table> where <enabled and the host's condition>
void appendSelect(QueryText& b, const QString& columns, const MeaningTarget& target) {
    b.append(QStringLiteral("select ") + columns + QStringLiteral(" from ") +
             QualificaTabela(target.tabela) + QStringLiteral(" where cf_desabilitado = 'N'"));
    b.appendCondition(target.condicao);
}

// Every word of the key matching some field: one condition per word at the top of the where
// clause (the foldings nest deep enough of themselves for SQLite's parser).
void appendWords(QueryText& b, const Parts& parts) {
    for (const PartyQuery& word : parts.words) {
        b.append(QStringLiteral(" and "));
        b.appendQuery(word);
    }
}

// How long a key is before the names that begin with it are looked for through the word index.
constexpr int kIndexedBeginning = 6;

const QString kPageOrder = QStringLiteral(" order by cf_nome limit %1").arg(kInstantPageSize);

}  // namespace

QList<PartyQuery> instantPage(const QString& chave, const MeaningTarget& target) {
    const QStringList words = keyWords(chave);
    const std::optional<Parts> parts = partsOf(chave, words, target);
    if (!parts) return {};
    QList<PartyQuery> page;
    if (parts->exact) {
        QueryText b;
        appendSelect(b, QStringLiteral("*"), target);
        b.append(QStringLiteral(" and "));
        b.appendQuery(*parts->exact);
        b.append(kPageOrder);
        page << b.q;
    }
    if (parts->words.empty()) return page;
    const QString key = foldName(words.join(QLatin1Char(' ')));
    if (key.isEmpty()) return page << QList<PartyQuery>{};
    // Names beginning with the key lie, by name, after their first character: each way of
    // writing it is a range of the name's order, which the database walks until the page is
    // full.
    // (A name that begins with the key holds every word of it.) A short key is met soon in its
    // range (first names are few); a longer one, on SQLite with the word index, is narrowed
    // through that index first.
    if (target.dialect == SqlDialect::SQLite && target.wordIndex &&
        characterCount(key) >= kIndexedBeginning) {
        const QString table = QualificaTabela(target.tabela).trimmed();
        QueryText b;
        appendSelect(b, QStringLiteral("*"), target);
        b.append(QStringLiteral(" and cf_codigo in (select k.cf_codigo from ") +
                 wordIndexTable(table) + QStringLiteral(" s join ") + wordIndexCodes(table) +
                 QStringLiteral(" k on k.id = s.rowid where s.cf_nome like "));
        b.appendValue(key + QLatin1Char('%'));
        b.append(QStringLiteral(") and "));
        b.appendQuery(beginsWith(words, target));
        b.append(kPageOrder);
        page << b.q;
    } else {
        for (const QChar first : firstCharacters(key.front())) {
            QueryText b;
            appendSelect(b, QStringLiteral("*"), target);
            b.append(QStringLiteral(" and cf_nome >= "));
            b.appendValue(QString(first));
            b.append(QStringLiteral(" and cf_nome < "));
            b.appendValue(QString(QChar(char16_t(first.unicode() + 1))));
            b.append(QStringLiteral(" and "));
            b.appendQuery(beginsWith(words, target));
            b.append(kPageOrder);
            page << b.q;
        }
    }
    QueryText rest;
    appendSelect(rest, QStringLiteral("*"), target);
    appendWords(rest, *parts);
    rest.append(kPageOrder);
    page << rest.q;
    return page;
}

std::optional<PartyQuery> instantQuery(const QString& chave, const MeaningTarget& target) {
    const QStringList words = keyWords(chave);
    const std::optional<Parts> parts = partsOf(chave, words, target);
    if (!parts) return std::nullopt;
    // Two parts, each with its rank: the exact ones, and those of which every word matches (the
    // exact ones left out).
    QueryText b;
    if (parts->exact) {
        appendSelect(b, QStringLiteral("*, 0 as qv_rank"), target);
        b.append(QStringLiteral(" and "));
        b.appendQuery(*parts->exact);
    }
    if (!parts->words.empty()) {
        if (parts->exact) b.append(QStringLiteral(" union all "));
        QueryText rank;
        rank.append(QStringLiteral("*, case when "));
        rank.appendQuery(beginsWith(words, target));
        rank.append(QStringLiteral(" then 1 else 2 end as qv_rank"));
        // The rank's value comes before the where clause's in the text that runs.
        b.append(QStringLiteral("select "));
        b.appendQuery(rank.q);
        b.append(QStringLiteral(" from ") + QualificaTabela(target.tabela) +
                 QStringLiteral(" where cf_desabilitado = 'N'"));
        b.appendCondition(target.condicao);
        appendWords(b, *parts);
        if (parts->exact) {
            // (A null document makes the comparison null, not false.)
            b.append(QStringLiteral(" and "));
            b.appendQuery(*parts->exact);
            b.append(QStringLiteral(" is not true"));
        }
    }
    b.append(QStringLiteral(" order by qv_rank, cf_nome"));
    return b.q;
}

}  // namespace brelux
