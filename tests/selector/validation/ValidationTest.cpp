// CPF and CNPJ checks with and without the report, and the CEP display.

#include "selector/shared/SharedState.h"
#include "selector/validation/Validation.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <gtest/gtest.h>

using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRecord;

namespace {

enum class Doc { CPF, CNPJ };
// Unreadable means the text could not be read as digits: the check fails and carries a
// description.
enum class Result { Passes, Fails, Unreadable };

struct Case {
    const char* name;
    Doc doc;
    const char* text;
    Result result;
    // For an unreadable text: the description after LF CR.
    const char* description = "";
};

// These two descriptions are shared by several cases below.
const char* const kDot = "Tipos incompatíveis: o caractere \".\" não é um algarismo.";
const char* const kMissing = "Tipos incompatíveis: falta um algarismo no número.";

// Some rules the cases pin: repeated digits such as eleven ones pass as a CPF; seven leading zeros
// pass a CPF whatever follows, while six do not; a CPF with letters only in the check places fails
// but stays readable, and three digits fail; a CNPJ takes capital letters in the first twelve
// places, while lower case and accented capitals are unreadable, as is a CNPJ of four characters.
const Case kCases[] = {
    {"cpf valid", Doc::CPF, "12345678909", Result::Passes},
    {"cpf last digit wrong", Doc::CPF, "12345678900", Result::Fails},
    {"cpf eleven ones", Doc::CPF, "11111111111", Result::Passes},
    {"cpf eleven nines", Doc::CPF, "99999999999", Result::Passes},
    {"cpf seven zeros, wrong check digits", Doc::CPF, "00000001234", Result::Passes},
    {"cpf eleven zeros", Doc::CPF, "00000000000", Result::Passes},
    {"cpf seven zeros, anything after", Doc::CPF, "0000000x", Result::Passes},
    {"cpf six zeros are no rule", Doc::CPF, "00000012345", Result::Fails},
    {"cpf punctuated", Doc::CPF, "123.456.789-09", Result::Unreadable, kDot},
    {"cpf three digits", Doc::CPF, "123", Result::Fails},
    // Places beyond the length read the first character again, so 55 stands for 55555555555.
    {"cpf short text read from the right", Doc::CPF, "55", Result::Passes},
    {"cpf empty", Doc::CPF, "", Result::Unreadable, kMissing},
    {"cpf with a letter", Doc::CPF, "1234A678909", Result::Unreadable,
     "Tipos incompatíveis: o caractere \"A\" não é um algarismo."},
    {"cpf blank inside", Doc::CPF, "123 5678909", Result::Unreadable,
     "Tipos incompatíveis: o caractere \" \" não é um algarismo."},
    {"cpf letters in the check places", Doc::CPF, "123456789AB", Result::Fails},
    {"cnpj valid", Doc::CNPJ, "11222333000181", Result::Passes},
    {"cnpj last digit wrong", Doc::CNPJ, "11222333000182", Result::Fails},
    {"cnpj twelve ones then 80", Doc::CNPJ, "11111111111180", Result::Passes},
    {"cnpj fourteen zeros", Doc::CNPJ, "00000000000000", Result::Passes},
    {"cnpj of the demo company", Doc::CNPJ, "12345678000195", Result::Passes},
    {"cnpj given a valid cpf", Doc::CNPJ, "12345678909", Result::Fails},
    {"cnpj punctuated", Doc::CNPJ, "11.222.333/0001-81", Result::Unreadable,
     "Tipos incompatíveis: o caractere \"/\" não é um algarismo."},
    {"cnpj empty", Doc::CNPJ, "", Result::Unreadable, kMissing},
    {"cnpj four characters", Doc::CNPJ, "1122", Result::Unreadable, kMissing},
    {"cnpj alphanumeric", Doc::CNPJ, "12ABC34501DE35", Result::Passes},
    {"cnpj alphanumeric, last digit wrong", Doc::CNPJ, "12ABC34501DE36", Result::Fails},
    {"cnpj alphanumeric all letters", Doc::CNPJ, "ZZZZZZZZZZZZ00", Result::Fails},
    {"cnpj lower-case letters", Doc::CNPJ, "12abc34501de35", Result::Unreadable,
     "Tipos incompatíveis: o caractere \"e\" não é um algarismo."},
    {"cnpj accented capital", Doc::CNPJ, "12ÁBC34501DE35", Result::Unreadable,
     "Tipos incompatíveis: o caractere \"Á\" não é um algarismo."},
    {"cnpj letter in a check place", Doc::CNPJ, "12ABC34501DE3A", Result::Fails},
};

struct Validation : ::testing::Test {
    // Installing the scripted UI for each test's lifetime records the boxes ValidaCPF and
    // ValidaCNPJ would show.
    Validation() { brelux::setUi(&ui); }
    ~Validation() override { brelux::setUi(nullptr); }
    platform::ScriptedUiService ui{QStringLiteral("Host")};
};

// Each case is checked three ways: the result and description from checkCpf or checkCnpj, a quiet
// call that never shows a box, and a reporting call that shows one only on failure.
TEST_F(Validation, CpfAndCnpjCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const bool passes = c.result == Result::Passes;
        const brelux::DocumentCheck check =
            c.doc == Doc::CPF ? brelux::checkCpf(text) : brelux::checkCnpj(text);
        EXPECT_EQ(check.passes, passes);
        // Cases that pass or fail leave the description empty, so conversionFailure must be empty
        // for them.
        EXPECT_EQ(check.conversionFailure, QString::fromUtf8(c.description));

        // Both functions share one signature, so the conditional yields a single function pointer.
        const auto valida = c.doc == Doc::CPF ? brelux::ValidaCPF : brelux::ValidaCNPJ;
        ui.clear();
        EXPECT_EQ(valida(text, false), passes);
        EXPECT_TRUE(ui.boxes().empty());

        // The boxes are not cleared between the two calls; the quiet call showed none, so any box
        // here comes from the reporting call.
        EXPECT_EQ(valida(text, true), passes);
        if (passes) {
            EXPECT_TRUE(ui.boxes().empty());
            continue;
        }
        QString message = c.doc == Doc::CPF ? QStringLiteral("CPF incorreto! Corrija.")
                                            : QStringLiteral("CNPJ incorreto! Corrija.");
        // An unreadable text adds LF CR and the description, for example "CPF incorreto! Corrija."
        // followed by kMissing.
        if (c.result == Result::Unreadable)
            message += QStringLiteral("\n\r") + QString::fromUtf8(c.description);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0], (BoxRecord{message, BoxIcon::Exclamation, BoxButtons::Ok,
                                            platform::BoxAnswer::Ok, QStringLiteral("Erro!")}));
    }
}

// Every all-digit text keeps the classic result: the letters' rule changes nothing for digits.
// Checked against the usual weights applied left to right, on numbers with every check pair.
TEST_F(Validation, CnpjDigitsAgreeWithTheClassicWeights) {
    // The second set of weights has thirteen places; its last weight, 2, is applied to the first
    // check digit in the sum for the second one.
    const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // A remainder of 0 or 1 gives check digit 0, any other remainder r gives 11 minus r. For
    // 112223330001, s1 = 102, whose remainder 3 gives d1 = 8; s2 = 104 + 8*2 = 120, whose
    // remainder 10 gives d2 = 1, hence "11222333000181".
    auto dv = [](int sum) { return sum % 11 < 2 ? 0 : 11 - sum % 11; };
    for (const char* base : {"112223330001", "000000000191", "987654321098", "135792468024"}) {
        const QString b = QString::fromLatin1(base);
        int s1 = 0, s2 = 0;
        for (int i = 0; i < 12; ++i) s1 += b[i].digitValue() * w1[i];
        const int d1 = dv(s1);
        for (int i = 0; i < 12; ++i) s2 += b[i].digitValue() * w2[i];
        const int d2 = dv(s2 + d1 * 2);
        // All 100 check pairs are tried, and only the computed one may pass.
        for (int pair = 0; pair < 100; ++pair) {
            const QString text = b + QStringLiteral("%1").arg(pair, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(brelux::checkCnpj(text).passes, pair == d1 * 10 + d2) << text.toStdString();
        }
    }
}

// The number is padded with zeros to eight digits and a hyphen goes before the last three, so
// 12345 becomes "00012-345"; longer numbers keep every digit, and zero or negative numbers give an
// empty text.
TEST(Cep, DisplayFormat) {
    EXPECT_EQ(brelux::formataCep(1310100), "01310-100");
    EXPECT_EQ(brelux::formataCep(22041001), "22041-001");
    EXPECT_EQ(brelux::formataCep(99999999), "99999-999");
    EXPECT_EQ(brelux::formataCep(12345), "00012-345");
    EXPECT_EQ(brelux::formataCep(7), "00000-007");
    EXPECT_EQ(brelux::formataCep(123456789), "123456-789");
    EXPECT_EQ(brelux::formataCep(0), "");
    EXPECT_EQ(brelux::formataCep(-1310100), "");
}

}  // namespace
