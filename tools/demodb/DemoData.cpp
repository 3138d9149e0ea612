/*
 * Produces the fixed content of the demo database: sign-in users, parameters, card operators and
 * parties. It also holds the CPF and CNPJ check-digit and formatting helpers that the parties use.
 * A party is requested by its position. The first twelve come from a fixed table; the rest come
 * from a generator seeded by the position alone, so party(i) gives the same row every time,
 * whatever the order of calls. Each document is derived from the position and completed with its
 * check digits. A row is eleven values in a fixed order, code first and disabled flag last.
 */
#include "tools/demodb/DemoData.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace demodb {

namespace {

// A digit counts its value, a capital letter (in the new alphanumeric CNPJ) its code minus 48.
int valueAt(const QString& characters, int i) {
    // Works for digits and capitals alike: '7' gives 7 and 'A' gives 17.
    return characters[i].unicode() - u'0';
}

// d = 11 - (weighted sum mod 11), or 0 when the remainder is under 2.
int mod11(const QString& digits, const int* weights) {
    int sum = 0;
    // weights must have at least as many entries as digits. The callers pass nine or twelve
    // weights, then ten or thirteen once the first check digit is appended.
    for (int i = 0; i < digits.size(); ++i) sum += valueAt(digits, i) * weights[i];
    const int r = sum % 11;
    // A remainder of 0 or 1 gives 0 and any other gives 11 - r, so the result is always a single
    // digit from 0 to 9.
    return r < 2 ? 0 : 11 - r;
}

// A small deterministic generator (splitmix64).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    // Each call advances the state by a fixed step and scrambles it, so the sequence depends only
    // on the seed.
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be positive; the result lies in 0 to n-1.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // chance(35) is true for 35 of the 100 values that below(100) can give.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t s_;
};

QString digits(std::uint64_t value, int width) {
    // Zero-pads to the width: digits(42, 4) gives 0042.
    return QStringLiteral("%1").arg(value, width, 10, QChar('0'));
}

struct City {
    const char* nome;
    const char* uf;
    int ddd;
};

// Each city carries its state and the area code that its phone numbers use.
constexpr std::array<City, 30> kCities{{
    {"SÃO PAULO", "SP", 11},      {"CAMPINAS", "SP", 19},
    {"SANTOS", "SP", 13},         {"RIBEIRÃO PRETO", "SP", 16},
    {"RIO DE JANEIRO", "RJ", 21}, {"NITERÓI", "RJ", 21},
    {"BELO HORIZONTE", "MG", 31}, {"UBERLÂNDIA", "MG", 34},
    {"CURITIBA", "PR", 41},       {"LONDRINA", "PR", 43},
    {"PORTO ALEGRE", "RS", 51},   {"CAXIAS DO SUL", "RS", 54},
    {"FLORIANÓPOLIS", "SC", 48},  {"JOINVILLE", "SC", 47},
    {"SALVADOR", "BA", 71},       {"FEIRA DE SANTANA", "BA", 75},
    {"RECIFE", "PE", 81},         {"FORTALEZA", "CE", 85},
    {"GOIÂNIA", "GO", 62},        {"BRASÍLIA", "DF", 61},
    {"MANAUS", "AM", 92},         {"BELÉM", "PA", 91},
    {"NATAL", "RN", 84},          {"JOÃO PESSOA", "PB", 83},
    {"VITÓRIA", "ES", 27},        {"CAMPO GRANDE", "MS", 67},
    {"CUIABÁ", "MT", 65},         {"SÃO LUÍS", "MA", 98},
    {"TERESINA", "PI", 86},       {"MACEIÓ", "AL", 82},
}};

constexpr std::array<const char*, 24> kMaleNames{
    "JOSÉ",    "JOÃO",   "ANTÔNIO",  "FRANCISCO", "CARLOS",    "PAULO",  "PEDRO",   "LUCAS",
    "LUIZ",    "MARCOS", "LUÍS",     "GABRIEL",   "RAFAEL",    "DANIEL", "MARCELO", "BRUNO",
    "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO",   "SEBASTIÃO", "FÁBIO",  "SÉRGIO",  "ANDRÉ"};
constexpr std::array<const char*, 24> kFemaleNames{
    "MARIA",    "ANA",     "FRANCISCA", "ANTÔNIA", "ADRIANA",  "JULIANA", "MÁRCIA",    "FERNANDA",
    "PATRÍCIA", "ALINE",   "SANDRA",    "CAMILA",  "AMANDA",   "BRUNA",   "JÉSSICA",   "LETÍCIA",
    "JÚLIA",    "LUCIANA", "VANESSA",   "MARIANA", "GABRIELA", "VERA",    "CONCEIÇÃO", "BEATRIZ"};
constexpr std::array<const char*, 5> kMaleMiddleNames{"CARLOS", "EDUARDO", "HENRIQUE", "AUGUSTO",
                                                      "ROBERTO"};
constexpr std::array<const char*, 5> kFemaleMiddleNames{"APARECIDA", "CRISTINA", "DE FÁTIMA",
                                                        "LUIZA", "DAS GRAÇAS"};
constexpr std::array<const char*, 30> kSurnames{
    "SILVA",   "SANTOS",    "OLIVEIRA", "SOUZA",   "RODRIGUES", "FERREIRA", "ALVES",      "PEREIRA",
    "LIMA",    "GOMES",     "COSTA",    "RIBEIRO", "MARTINS",   "CARVALHO", "ALMEIDA",    "LOPES",
    "SOARES",  "FERNANDES", "VIEIRA",   "BARBOSA", "ROCHA",     "DIAS",     "NASCIMENTO", "ANDRADE",
    "MOREIRA", "NUNES",     "MARQUES",  "MACHADO", "MENDES",    "FREITAS"};
constexpr std::array<const char*, 16> kCompanyWords{
    "ESTRELA",  "PRIMAVERA",  "HORIZONTE",     "AURORA",     "IPÊ",         "JATOBÁ",
    "PARANÁ",   "ATLÂNTICO",  "CENTRAL",       "IGUAÇU",     "BANDEIRANTE", "PIONEIRA",
    "TROPICAL", "SERRA AZUL", "BOA ESPERANÇA", "TRÊS IRMÃOS"};
constexpr std::array<const char*, 10> kBusinesses{"COMERCIAL",     "SUPERMERCADO",
                                                  "AUTO PEÇAS",    "PNEUS",
                                                  "FARMÁCIA",      "MATERIAIS DE CONSTRUÇÃO",
                                                  "DISTRIBUIDORA", "TRANSPORTES",
                                                  "PADARIA",       "MERCEARIA"};
// LTDA appears twice here, as RUA and CENTRO do in their lists, so pick returns them twice as
// often.
constexpr std::array<const char*, 6> kCompanyForms{"LTDA",   "LTDA", "LTDA - ME",
                                                   "EIRELI", "S/A",  "ME"};
constexpr std::array<const char*, 5> kStreetKinds{"RUA", "RUA", "AVENIDA", "TRAVESSA", "ALAMEDA"};
constexpr std::array<const char*, 20> kStreets{
    "DAS FLORES",          "SETE DE SETEMBRO", "XV DE NOVEMBRO", "BRASIL",
    "GETÚLIO VARGAS",      "SANTOS DUMONT",    "TIRADENTES",     "DOM PEDRO II",
    "BARÃO DO RIO BRANCO", "MARECHAL DEODORO", "DAS PALMEIRAS",  "JOSÉ BONIFÁCIO",
    "RUI BARBOSA",         "CASTRO ALVES",     "SÃO JOÃO",       "DOS ANDRADAS",
    "DA INDEPENDÊNCIA",    "CORONEL FONSECA",  "DAS ACÁCIAS",    "PRINCESA ISABEL"};
constexpr std::array<const char*, 16> kDistricts{"CENTRO",
                                                 "CENTRO",
                                                 "JARDIM AMÉRICA",
                                                 "VILA NOVA",
                                                 "BOA VISTA",
                                                 "SÃO JOSÉ",
                                                 "SANTA CRUZ",
                                                 "JARDIM PAULISTA",
                                                 "VILA MARIANA",
                                                 "BELA VISTA",
                                                 "INDUSTRIAL",
                                                 "SANTO ANTÔNIO",
                                                 "NOSSA SENHORA APARECIDA",
                                                 "PARQUE DAS NAÇÕES",
                                                 "VILA ESPERANÇA",
                                                 "ALTO DA GLÓRIA"};

// The tables are UTF-8, so accented names must go through fromUtf8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Returns the full name and sets first to the given name alone, which party may use as the alias.
QString personName(Rng& rng, bool female, QString& first) {
    first = u(female ? rng.pick(kFemaleNames) : rng.pick(kMaleNames));
    QString name = first;
    if (rng.chance(35))
        name += u(" ") + u(female ? rng.pick(kFemaleMiddleNames) : rng.pick(kMaleMiddleNames));
    const QString surname = u(rng.pick(kSurnames));
    // In 35 of 100 names a particle goes before the surname: DOS before SANTOS, otherwise DA or
    // DE.
    if (rng.chance(35))
        name += surname == u("SANTOS") ? u(" DOS") : rng.chance(70) ? u(" DA") : u(" DE");
    name += u(" ") + surname;
    if (rng.chance(40)) {
        // The second surname is added only when it differs from the first, so a surname never
        // repeats.
        const QString last = u(rng.pick(kSurnames));
        if (last != surname) name += u(" ") + last;
    }
    return name;
}

// The bases of the documents are a permutation of the party positions, so no two parties share a
// number; position 0 gives 123456789 and position 1 gives 12345678 (the two fixed parties).
QString cpfBase(int index) {
    // Index 0 gives 123456789, whose check digits are 09 (sums 210 and 255, remainders 1 and 2).
    // That is the CPF 123.456.789-09 of the first fixed party.
    return digits((std::uint64_t(index) * 387420489u + 123456789u) % 1000000000u, 9);
}
QString cnpjBase(int index) {
    // Index 1 gives 43046721 + 69298957 = 112345678, which modulo 10^8 is 12345678. With branch
    // 0001 and check digits 95 it becomes 12.345.678/0001-95.
    return digits((std::uint64_t(index) * 43046721u + 69298957u) % 100000000u, 8);
}

QString cpfOf(int index) {
    const QString base = cpfBase(index);
    return formatCpf(base + cpfCheckDigits(base));
}
QString cnpjOf(int index) {
    // Every all-digit CNPJ uses branch 0001 before its two check digits.
    const QString base = cnpjBase(index) + u("0001");
    return formatCnpj(base + cnpjCheckDigits(base));
}
// A number of the alphanumeric kind: the third to fifth places of the base become letters (digit
// d becomes the letter d places after A), so it stays unique and differs from every all-digit one.
QString alphanumericCnpjOf(int index) {
    QString base = cnpjBase(index) + u("0001");
    // The letters are placed before the check digits are computed, so the check digits count each
    // letter as its code minus 48.
    for (int i = 2; i < 5; ++i) base[i] = QChar(u'A' + base[i].digitValue());
    return formatCnpj(base + cnpjCheckDigits(base));
}

QString phone(Rng& rng, int ddd) {
    // In 60 of 100 numbers this is a mobile: a 9 followed by 1000 to 9999. Otherwise it is a
    // landline from 2000 to 5999. The last four digits are zero-padded.
    if (rng.chance(60))
        return QStringLiteral("(%1) 9%2-%3")
            .arg(ddd)
            .arg(rng.below(9000) + 1000)
            .arg(digits(std::uint64_t(rng.below(10000)), 4));
    return QStringLiteral("(%1) %2-%3")
        .arg(ddd)
        .arg(rng.below(4000) + 2000)
        .arg(digits(std::uint64_t(rng.below(10000)), 4));
}

// The parties every demo database starts with: the two of the examples, several that share the
// surname SILVA (a name search lists them; SILVEIRA is no match), disabled ones, and companies
// with alphanumeric CNPJs.
enum class Document { Cpf, Cnpj, AlphanumericCnpj };
// One fixed row. A nullptr in apelido, fone or ender becomes a null value.
struct FixedParty {
    const char* tipo;
    const char* nome;
    const char* apelido;  // nullptr: null
    Document document;
    const char* fone;
    const char* ender;
    const char* bairro;
    const char* cidade;
    const char* uf;
    const char* desabilitado;
};

// Entry order matters because each document is derived from the position. The first entry gets
// 123.456.789-09 and the second 12.345.678/0001-95, values that the tests and parameters rely on.
constexpr std::array<FixedParty, 12> kFixedParties{{
    {"C", "JOSÉ DA SILVA", "ZÉ", Document::Cpf, "(11) 98765-4321", "RUA DAS FLORES, 123", "CENTRO",
     "SÃO PAULO", "SP", "N"},
    {"F", "COMERCIAL EXEMPLO LTDA", "EXEMPLO", Document::Cnpj, "(41) 3322-1100",
     "AVENIDA SETE DE SETEMBRO, 1500", "CENTRO", "CURITIBA", "PR", "N"},
    {"C", "MARIA APARECIDA DA SILVA", "CIDA", Document::Cpf, "(11) 97654-3210",
     "RUA JOSÉ BONIFÁCIO, 45", "VILA MARIANA", "SÃO PAULO", "SP", "N"},
    {"C", "JOÃO CARLOS SILVA", nullptr, Document::Cpf, "(21) 2555-0199",
     "AVENIDA GETÚLIO VARGAS, 980", "CENTRO", "NITERÓI", "RJ", "N"},
    {"C", "ANTÔNIO SILVA PEREIRA", "TONHÃO", Document::Cpf, "(31) 99123-4567",
     "RUA DAS ACÁCIAS, 12", "SANTO ANTÔNIO", "BELO HORIZONTE", "MG", "N"},
    {"C", "JOSÉ DA SILVA JÚNIOR", "JUNINHO", Document::Cpf, "(11) 3456-7890", "RUA DAS FLORES, 125",
     "CENTRO", "SÃO PAULO", "SP", "S"},
    {"C", "CONCEIÇÃO SILVEIRA", nullptr, Document::Cpf, "(48) 3222-1010", "RUA TIRADENTES, 300",
     "CENTRO", "FLORIANÓPOLIS", "SC", "N"},
    {"F", "SILVA & SOUZA COMÉRCIO DE PNEUS LTDA", "PNEUS SILVA", Document::AlphanumericCnpj,
     "(19) 3233-4455", "AVENIDA BRASIL, 2100", "JARDIM AMÉRICA", "CAMPINAS", "SP", "N"},
    {"F", "FARMÁCIA SÃO JOÃO LTDA", "DROGARIA SÃO JOÃO", Document::AlphanumericCnpj,
     "(51) 3025-7788", "RUA DOS ANDRADAS, 1001", "CENTRO", "PORTO ALEGRE", "RS", "N"},
    {"F", "AÇOUGUE E MERCEARIA IRMÃOS GONÇALVES", "IRMÃOS GONÇALVES", Document::Cnpj,
     "(71) 3321-6543", "TRAVESSA SÃO JOÃO, 7", "BOA VISTA", "SALVADOR", "BA", "S"},
    {"F", "ESTRELA DO SUL TECNOLOGIA LTDA", "ESTRELA DO SUL", Document::AlphanumericCnpj,
     "(41) 3030-2020", "RUA XV DE NOVEMBRO, 500", "CENTRO", "CURITIBA", "PR", "N"},
    {"C", "LUÍS FERNANDO DA SILVA", "NANDO", Document::Cpf, nullptr, nullptr, "CENTRO",
     "RIBEIRÃO PRETO", "SP", "N"},
}};

QVariant orNull(const char* text) {
    return text ? QVariant(u(text)) : QVariant();
}

}  // namespace

QString cpfCheckDigits(const QString& nineDigits) {
    static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    const int d1 = mod11(nineDigits, w1);
    const int d2 = mod11(nineDigits + QString::number(d1), w2);
    return QString::number(d1) + QString::number(d2);
}

// Capitals in the twelve places are accepted too, each counted by valueAt.
QString cnpjCheckDigits(const QString& twelveDigits) {
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int d1 = mod11(twelveDigits, w1);
    const int d2 = mod11(twelveDigits + QString::number(d1), w2);
    return QString::number(d1) + QString::number(d2);
}

QString formatCpf(const QString& d) {
    // Eleven digits become the fourteen-character form 000.000.000-00.
    return d.mid(0, 3) + u(".") + d.mid(3, 3) + u(".") + d.mid(6, 3) + u("-") + d.mid(9, 2);
}

QString formatCnpj(const QString& d) {
    // Fourteen characters become the 18-character form 00.000.000/0000-00.
    return d.mid(0, 2) + u(".") + d.mid(2, 3) + u(".") + d.mid(5, 3) + u("/") + d.mid(8, 4) +
           u("-") + d.mid(12, 2);
}

// The last value is 1 only for carlos, the one supervisor the tests expect. Every password has a
// capital letter, and O'Brien puts an apostrophe in a login.
std::vector<User> users() {
    return {
        {u("ana"), u("Ana Paula Souza"), u("Ana2024"), 0},
        {u("carlos"), u("Carlos Eduardo Lima"), u("CarlosSup#1"), 1},
        {u("joao"), u("João Batista Ferreira"), u("Caixa@Joao"), 0},
        {u("maria"), u("Maria das Graças Oliveira"), u("MariaG!22"), 0},
        {u("O'Brien"), u("Patrick O'Brien"), u("Dublin1916X"), 0},
    };
}

int fixedPartyCount() {
    return int(kFixedParties.size());
}

QVariantList party(int index) {
    const QString codigo = QString::number(index + 1);
    // Positions below twelve return a fixed row, though its document still comes from the
    // position.
    if (index < fixedPartyCount()) {
        const FixedParty& p = kFixedParties[std::size_t(index)];
        const QString docto = p.document == Document::Cpf    ? cpfOf(index)
                              : p.document == Document::Cnpj ? cnpjOf(index)
                                                             : alphanumericCnpjOf(index);
        return {codigo,      u(p.tipo),      u(p.nome),        orNull(p.apelido),
                docto,       orNull(p.fone), orNull(p.ender),  u(p.bairro),
                u(p.cidade), u(p.uf),        u(p.desabilitado)};
    }

    // The seed depends only on the index, so a party stays the same when others are added or the
    // count changes. The order of the rng calls below is part of the data: reordering them changes
    // every generated party.
    Rng rng(0x51E1EC7042ull ^ (std::uint64_t(index) * 0x9E3779B97F4A7C15ull));
    const City& city = rng.pick(kCities);
    // About 30 of 100 generated parties are companies.
    const bool company = rng.chance(30);
    QString nome, apelido, docto;
    if (company) {
        const QString word = u(rng.pick(kCompanyWords));
        const QString business = u(rng.pick(kBusinesses));
        const QString form = u(rng.pick(kCompanyForms));
        // In 30 of 100 companies the name is two surnames with the business, and the alias is the
        // business and first surname. Otherwise the name is business and word, and the alias is
        // left empty in 15 of 100.
        if (rng.chance(30)) {
            const QString a = u(rng.pick(kSurnames)), b = u(rng.pick(kSurnames));
            nome = a + u(" & ") + b + u(" ") + business + u(" ") + form;
            apelido = business + u(" ") + a;
        } else {
            nome = business + u(" ") + word + u(" ") + form;
            apelido = rng.chance(85) ? business + u(" ") + word : QString();
        }
        // One company in ten has a number of the alphanumeric kind.
        docto = index % 10 == 3 ? alphanumericCnpjOf(index) : cnpjOf(index);
    } else {
        QString first;
        nome = personName(rng, rng.chance(50), first);
        // A person's alias, when given, is the first name alone.
        apelido = rng.chance(40) ? first : QString();
        docto = cpfOf(index);
    }
    // Type F in 60 of 100 companies and 5 of 100 persons, C otherwise.
    const QString tipo = (company ? rng.chance(60) : rng.chance(5)) ? u("F") : u("C");
    const QVariant fone = rng.chance(90) ? QVariant(phone(rng, city.ddd)) : QVariant();
    const QVariant ender =
        rng.chance(97) ? QVariant(u(rng.pick(kStreetKinds)) + u(" ") + u(rng.pick(kStreets)) +
                                  u(", ") + QString::number(rng.below(3000) + 1))
                       : QVariant();
    const QString bairro = u(rng.pick(kDistricts));
    const QString desabilitado = rng.chance(6) ? u("S") : u("N");
    // Name and alias are cut to 60 and 40 characters, and an empty alias becomes null.
    return {codigo,        tipo,
            nome.left(60), apelido.isEmpty() ? QVariant() : QVariant(apelido.left(40)),
            docto,         fone,
            ender,         bairro,
            u(city.nome),  u(city.uf),
            desabilitado};
}

// These are table 0 entries. Position 2 holds the CNPJ of the second fixed party, and position 15
// holds the list 1,2,3,4,5,6 that the tests read back.
std::vector<Parameter> parameters() {
    return {
        {0, u("1"), u("COMERCIAL DEMONSTRAÇÃO LTDA")},
        {0, u("2"), u("12.345.678/0001-95")},
        {0, u("15"), u("1,2,3,4,5,6")},
    };
}

// The fourth operator has an empty abbreviation, as its description says, and is the one the tests
// expect without one.
std::vector<CardOperator> cardOperators() {
    return {
        {1, u("CREDMAIS"), u("CREDMAIS CARTÕES DE CRÉDITO")},
        {2, u("PAGFACIL"), u("PAGFÁCIL MEIOS DE PAGAMENTO")},
        {3, u("BANCARD"), u("BANCARD CRÉDITO E DÉBITO")},
        {4, QString(), u("VALE-ALIMENTAÇÃO (SEM MODO DE PESQUISA)")},
        {5, u("ALELO"), u("ALELO REFEIÇÃO E ALIMENTAÇÃO")},
    };
}

}  // namespace demodb
