#pragma once
// The demo company's rows: users, parties with valid CPF and CNPJ numbers, parameters and card
// operators. Everything is generated from fixed seeds, so every run gives the same database.

#include <QString>
#include <QVariantList>

#include <vector>

namespace demodb {

// Check digits by the mod-11 rule of the Brazilian documents. The CNPJ base may hold capital
// letters (the alphanumeric kind), which count their character code minus 48.
QString cpfCheckDigits(const QString& nineDigits);
QString cnpjCheckDigits(const QString& twelveDigits);
// Punctuated: 123.456.789-09 and 12.345.678/0001-95.
QString formatCpf(const QString& elevenDigits);
QString formatCnpj(const QString& fourteenDigits);

struct User {
    QString login;
    QString nome;
    QString senha;
    int supervisor;
};
std::vector<User> users();

// The party of the given position (from 0): the first fixedPartyCount() are fixed (among them a
// person with CPF 123.456.789-09, a company with CNPJ 12.345.678/0001-95, several people named
// SILVA, disabled parties and companies with alphanumeric CNPJs), the rest generated (about one
// company in ten with an alphanumeric CNPJ). Eleven values in the order of the columns cf_codigo,
// cf_tipo, cf_nome, cf_apelido, cf_docto, cf_fone, cf_ender, cf_bairro, cf_cidade, cf_uf,
// cf_desabilitado (a null is an invalid QVariant). Documents are unique across positions.
QVariantList party(int index);
int fixedPartyCount();
inline constexpr int kPartyColumns = 11;

struct Parameter {
    int tabela;
    QString posicao;
    QString descricao;
};
std::vector<Parameter> parameters();

struct CardOperator {
    int codigo;
    QString abrev;  // empty: a null abbreviation (not a search mode)
    QString descricao;
};
std::vector<CardOperator> cardOperators();

}  // namespace demodb
