#include "selector/control/MeaningSearch.h"

#include "selector/control/KeyFolding.h"
#include "selector/control/QueryText.h"
#include "selector/control/SearchIndexes.h"
#include "selector/shared/SharedState.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace brelux {

namespace {

using detail::QueryText;

// The word index is asked for a word's first characters only (a part of a part is a part too);
// the whole word is then compared in the table.
constexpr int kIndexedWordLength = 32;
// The trigram index needs three characters of a word.
constexpr int kTrigram = 3;
// The phone's tail kept in its index, and the lengths of a number without its area code.
constexpr int kPhoneTail = 8;

bool holdsNul(const QString& value) {
    return value.contains(QChar(u'\0'));
}

// The different folded words of a key, a word that is part of another left out; nothing for a key
// of more than kMaxMeaningWords different words.
QStringList meaningWords(const QString& chave) {
    QStringList words;
    QSet<QString> seen;
    for (const QString& word : keyWords(chave)) {
        const QString folded = foldName(word);
        if (folded.isEmpty() || seen.contains(folded)) continue;
        if (seen.size() == kMaxMeaningWords) return {};
        seen.insert(folded);
        words << folded;
    }
    QStringList kept;
    for (const QString& word : words) {
        const bool part = std::any_of(words.cbegin(), words.cend(), [&](const QString& other) {
            return other != word && other.contains(word);
        });
        if (!part) kept << word;
    }
    return kept;
}

// The word as an FTS5 phrase: in double quotes (doubled inside), everything else as it is.
QString phrase(const QString& word) {
    return QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// A like pattern holding the text as ordinary characters (the backslash escapes, as PostgreSQL's
// like takes it by default).
QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The first `count` characters of the text, never half a surrogate pair.
QString firstCharacters(const QString& text, int count) {
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken) {
        if (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
            ++end;
        ++end;
    }
    return text.left(end);
}

class MeaningBuilder {
public:
    MeaningBuilder(QueryText& b, const MeaningTarget& target) : b_(b), target_(target) {}

    // One field's comparison, in parentheses; false when the key means nothing for it.
    bool appendField(const QString& chave, const MeaningField& field) {
        switch (field.meaning) {
            case KeyMeaning::Words:
                return words(chave, field.column);
            case KeyMeaning::Characters:
                return characters(chave, field.column);
            case KeyMeaning::Phone:
                return phone(chave, field.column);
            case KeyMeaning::Code:
                return code(chave, field.column);
        }
        return false;
    }

private:
    SqlDialect dialect() const { return target_.dialect; }

    // A value that PostgreSQL cannot hold can be no party's: the comparison is false.
    bool unmatchable(const QString& value) const {
        return dialect() == SqlDialect::PostgreSQL && holdsNul(value);
    }
    void appendFalse() { b_.append(QStringLiteral("1 = 0")); }

    bool words(const QString& chave, const QString& column) {
        const QStringList words = meaningWords(chave);
        if (words.isEmpty()) return false;
        const QString folded = foldNameSql(column, dialect());
        b_.append(QStringLiteral("("));
        if (std::any_of(words.cbegin(), words.cend(),
                        [&](const QString& w) { return unmatchable(w); })) {
            appendFalse();
        } else if (dialect() == SqlDialect::SQLite) {
            sqliteWords(words, column, folded);
        } else {
            postgresWords(words, folded);
        }
        b_.append(QStringLiteral(")"));
        return true;
    }

    // instr on the folded column for each word; first, when the word index is there, the codes
    // whose indexed text holds the words' beginnings.
    void sqliteWords(const QStringList& words, const QString& column, const QString& folded) {
        QStringList phrases;
        for (const QString& word : words)
            if (characterCount(word) >= kTrigram && !holdsNul(word))
                phrases << phrase(firstCharacters(word, kIndexedWordLength));
        const bool indexed =
            target_.wordIndex && !phrases.isEmpty() && wordIndexColumns().contains(column);
        QString separator;
        if (indexed) {
            const QString table = QualificaTabela(target_.tabela).trimmed();
            b_.append(QStringLiteral("cf_codigo in (select k.cf_codigo from ") +
                      wordIndexTable(table) + QLatin1Char('('));
            b_.appendValue(QStringLiteral("{") + column + QStringLiteral("} : (") +
                           phrases.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
            b_.append(QStringLiteral(") s join ") + wordIndexCodes(table) +
                      QStringLiteral(" k on k.id = s.rowid)"));
            separator = QStringLiteral(" and ");
        }
        for (const QString& word : words) {
            b_.append(separator + QStringLiteral("instr(") + folded + QStringLiteral(", "));
            b_.appendValue(word);
            b_.append(QStringLiteral(") > 0"));
            separator = QStringLiteral(" and ");
        }
    }

    // like on the folded column for each word (what the trigram index serves); a long word's
    // beginning there and the whole word through strpos.
    void postgresWords(const QStringList& words, const QString& folded) {
        QString separator;
        for (const QString& word : words) {
            const QString start = firstCharacters(word, kIndexedWordLength);
            b_.append(separator + folded + QStringLiteral(" like "));
            b_.appendValue(containsPattern(start));
            if (start.size() < word.size()) {
                b_.append(QStringLiteral(" and strpos(") + folded + QStringLiteral(", "));
                b_.appendValue(word);
                b_.append(QStringLiteral(") > 0"));
            }
            separator = QStringLiteral(" and ");
        }
    }

    bool characters(const QString& chave, const QString& column) {
        return equals(foldCharactersSql(column, dialect()), foldCharacters(chave));
    }

    // "(<expression> = <key>)"; false for an empty key.
    bool equals(const QString& expression, const QString& key) {
        if (key.isEmpty()) return false;
        b_.append(QStringLiteral("("));
        if (unmatchable(key)) {
            appendFalse();
        } else {
            b_.append(expression + QStringLiteral(" = "));
            b_.appendValue(key);
        }
        b_.append(QStringLiteral(")"));
        return true;
    }

    // The tail index first (the folded phone's last 8 characters equal the key's), then the
    // whole number, or for 8 or 9 digits its end.
    bool phone(const QString& chave, const QString& column) {
        const QString key = foldCharacters(chave);
        if (key.isEmpty()) return false;
        b_.append(QStringLiteral("("));
        if (unmatchable(key)) {
            appendFalse();
            b_.append(QStringLiteral(")"));
            return true;
        }
        const QString folded = foldCharactersSql(column, dialect());
        b_.append(lastCharactersSql(folded, kPhoneTail, dialect()) + QStringLiteral(" = "));
        b_.appendValue(lastCharacters(key, kPhoneTail));
        const bool digits = std::all_of(key.cbegin(), key.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (digits && key.size() == kPhoneTail) {
            // The tail is the whole key.
        } else if (digits && key.size() == kPhoneTail + 1) {
            b_.append(QStringLiteral(" and ") +
                      lastCharactersSql(folded, kPhoneTail + 1, dialect()) + QStringLiteral(" = "));
            b_.appendValue(key);
        } else {
            b_.append(QStringLiteral(" and ") + folded + QStringLiteral(" = "));
            b_.appendValue(key);
        }
        b_.append(QStringLiteral(")"));
        return true;
    }

    bool code(const QString& chave, const QString& column) {
        return equals(column, chave.trimmed());
    }

    QueryText& b_;
    const MeaningTarget& target_;
};

}  // namespace

std::optional<PartyQuery> meaningComparison(const QString& chave, const MeaningField& field,
                                            const MeaningTarget& target) {
    if (target.dialect == SqlDialect::Other) return std::nullopt;
    QueryText one;
    if (!MeaningBuilder(one, target).appendField(chave, field)) return std::nullopt;
    return one.q;
}

std::optional<PartyQuery> meaningQuery(const QString& chave, const QList<MeaningField>& fields,
                                       const MeaningTarget& target, const QString& orderBy) {
    if (target.dialect == SqlDialect::Other) return std::nullopt;
    std::vector<PartyQuery> compared;
    for (const MeaningField& field : fields)
        if (const auto one = meaningComparison(chave, field, target)) compared.push_back(*one);
    if (compared.empty()) return std::nullopt;

    QueryText b;
    b.append(QStringLiteral("select * from ") + QualificaTabela(target.tabela) +
             QStringLiteral(" where cf_desabilitado = 'N'"));
    b.appendCondition(target.condicao);
    b.append(compared.size() > 1 ? QStringLiteral(" and (") : QStringLiteral(" and "));
    for (std::size_t i = 0; i < compared.size(); ++i) {
        if (i > 0) b.append(QStringLiteral(" or "));
        b.appendQuery(compared[i]);
    }
    if (compared.size() > 1) b.append(QStringLiteral(")"));
    if (!orderBy.isEmpty()) b.append(QStringLiteral(" order by ") + orderBy);
    return b.q;
}

QList<MeaningField> meaningFields(const QString& modo) {
    if (modo.isEmpty() || modo == kModeDocument)
        return {{QStringLiteral("cf_docto"), KeyMeaning::Characters}};
    if (modo == kModeCode) return {{QStringLiteral("cf_codigo"), KeyMeaning::Code}};
    if (modo == kModeName) return {{QStringLiteral("cf_nome"), KeyMeaning::Words}};
    if (modo == kModeAlias) return {{QStringLiteral("cf_apelido"), KeyMeaning::Words}};
    if (modo == kModePhone) return {{QStringLiteral("cf_fone"), KeyMeaning::Phone}};
    return {};
}

QString meaningOrder(const QString& modo) {
    if (modo == kModeName) return QStringLiteral("cf_nome");
    if (modo == kModeAlias) return QStringLiteral("cf_apelido");
    return {};
}

PartyQuery wordIndexProbe(const QString& tabela) {
    const QString table = QualificaTabela(tabela).trimmed();
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    const QString catalog = dot < 0 ? QStringLiteral("sqlite_master")
                                    : table.left(dot) + QStringLiteral(".sqlite_master");
    QueryText b;
    b.append(QStringLiteral("select count(*) from ") + catalog +
             QStringLiteral(" where type = 'table' and name in ("));
    b.appendValue(wordIndexTable(table.mid(dot + 1)));
    b.append(QStringLiteral(", "));
    b.appendValue(wordIndexCodes(table.mid(dot + 1)));
    b.append(QStringLiteral(")"));
    return b.q;
}

bool hasWordIndex(platform::db::Connection& conexao, const QString& tabela) {
    if (dialectOf(conexao) != SqlDialect::SQLite) return false;
    const PartyQuery probe = wordIndexProbe(tabela);
    try {
        platform::db::Recordset rs;
        rs.open(probe.bound, conexao, platform::db::CursorType::Static,
                platform::db::LockType::ReadOnly, probe.parameters);
        return !rs.eof() && rs.field(0).number() == 2;
    } catch (const std::exception&) {
        return false;
    }
}

bool openMeaningSearch(platform::db::Recordset& registros, const QString& modo,
                       const QString& chave, const QString& tabela, const QString& condicao,
                       platform::db::Connection& conexao) {
    const QList<MeaningField> fields = meaningFields(modo);
    const SqlDialect dialect = dialectOf(conexao);
    if (fields.isEmpty() || dialect == SqlDialect::Other) return true;
    MeaningTarget target{tabela, condicao, dialect, false};
    const bool words = std::any_of(fields.cbegin(), fields.cend(), [](const MeaningField& f) {
        return f.meaning == KeyMeaning::Words;
    });
    if (words) target.wordIndex = hasWordIndex(conexao, tabela);
    const std::optional<PartyQuery> query = meaningQuery(chave, fields, target, meaningOrder(modo));
    if (!query) return true;
    return AbreRegistros(registros, query->bound, conexao, 1, query->parameters);
}

}  // namespace brelux
