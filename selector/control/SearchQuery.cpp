#include "selector/control/SearchQuery.h"

#include "selector/shared/SharedState.h"

namespace brelux {

namespace {

// Both forms grow together; a key goes in as a literal into one and as a ? into the other.
struct Builder {
    PartyQuery q;
    void append(const QString& sql) {
        q.text += sql;
        q.bound += sql;
    }
    void appendKey(const QString& value) {
        q.text += QLatin1Char('\'') + value + QLatin1Char('\'');
        q.bound += QLatin1Char('?');
        q.parameters << value;
    }
    void appendCondition(const QString& condicao) {
        if (!trimBlanks(condicao).isEmpty()) append(QStringLiteral(" and ") + condicao);
    }
};

}  // namespace

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

PartyQuery searchQuery(const QString& modo, const QString& chave, const QString& tabela,
                       const QString& condicao) {
    const QString p = QStringLiteral("cf_");
    Builder b;
    b.append(QStringLiteral("select * from ") + QualificaTabela(tabela) +
             QStringLiteral(" where ") + p + QStringLiteral("desabilitado = 'N'"));
    b.appendCondition(condicao);
    const QString aparada = trimBlanks(chave);
    const auto equals = [&](const char* column) {
        b.append(QStringLiteral(" and ") + p + QLatin1String(column) + QStringLiteral(" = "));
        b.appendKey(aparada);
    };
    const auto like = [&](const char* column) {
        b.append(QStringLiteral(" and ") + p + QLatin1String(column) + QStringLiteral(" like "));
        b.appendKey(QLatin1Char('%') + chave.toUpper() + QLatin1Char('%'));
        b.append(QStringLiteral(" order by ") + p + QLatin1String(column));
    };
    if (modo.isEmpty() || modo == kModoDocto)
        equals("docto");
    else if (modo == kModoCodigo)
        equals("codigo");
    else if (modo == kModoNome)
        like("nome");
    else if (modo == kModoApelido)
        like("apelido");
    else if (modo == kModoFone)
        equals("fone");
    return b.q;
}

PartyQuery doctoQuery(const QString& docto, const QString& tabela, const QString& condicao) {
    Builder b;
    b.append(QStringLiteral("select * from ") + QualificaTabela(tabela) +
             QStringLiteral(" where cf_docto = "));
    b.appendKey(docto);
    b.appendCondition(condicao);
    return b.q;
}

}  // namespace brelux
