/*
 * Works out CPF and CNPJ check digits from weighted sums of characters read from the right, and
 * formats stored CEPs. One DigitReader serves each check and keeps its first unreadable character.
 * outcome looks at that failure before comparing the computed digits with the text's last two, and
 * report shows the failure box through ui().
 */
#include "selector/validation/Validation.h"

#include "selector/shared/SharedState.h"

#include <optional>

namespace brelux {

namespace {

// Reads the characters of one check; the first character it cannot read ends the check.
class DigitReader {
public:
    explicit DigitReader(bool letters) : letters_(letters) {}

    // The value of the first character of the rightmost k characters of s (k from 1).
    int at(const QString& s, int k) {
        // After a failure every read gives 0, so the sums still finish but their digits mean
        // nothing.
        if (failure_) return 0;
        if (s.isEmpty()) {
            failure_ = QStringLiteral("Tipos incompatíveis: falta um algarismo no número.");
            return 0;
        }
        const QChar c = s.at(k <= s.size() ? s.size() - k : 0);
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (letters_ && u >= 'A' && u <= 'Z') return u - '0';
        failure_ =
            QStringLiteral("Tipos incompatíveis: o caractere \"%1\" não é um algarismo.").arg(c);
        return 0;
    }

    // Sum over k = 1 to count of at(s, k) * (k + 1).
    int weighted(const QString& s, int count) {
        int sum = 0;
        // Weights run 2, 3, up to count + 1 from the rightmost character, so the leftmost of nine
        // CPF places weighs 10.
        for (int k = 1; k <= count; ++k) sum += at(s, k) * (k + 1);
        return sum;
    }

    const std::optional<QString>& failure() const { return failure_; }

private:
    bool letters_;
    std::optional<QString> failure_;
};

QString checkDigit(int sum) {
    const int r = sum % 11;
    return QString::number(r < 2 ? 0 : 11 - r);
}

DocumentCheck outcome(const DigitReader& reader, const QString& texto, const QString& expected) {
    if (reader.failure()) return {false, *reader.failure()};
    return {texto.right(2) == expected, {}};
}

bool report(const DocumentCheck& check, const QString& message, bool show) {
    if (check.passes) return true;
    if (show) {
        QString text = message;
        if (!check.conversionFailure.isEmpty())
            text += QStringLiteral("\n\r") + check.conversionFailure;
        ui().message(text, platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                     QStringLiteral("Erro!"));
    }
    return false;
}

}  // namespace

DocumentCheck checkCpf(const QString& texto) {
    if (texto.left(7) == QLatin1String("0000000")) return {true, {}};
    DigitReader reader(false);
    const QString base = texto.left(9);
    const QString d1 = checkDigit(reader.weighted(base, 9));
    // Example 11144477735: the first sum is 162, r = 8, giving 3; the second, over 1114447773, is
    // 204, r = 6, giving 5, so the text passes.
    const QString d2 = checkDigit(reader.weighted(base + d1, 10));
    return outcome(reader, texto, d1 + d2);
}

DocumentCheck checkCnpj(const QString& texto) {
    DigitReader reader(true);
    // From the left, the twelve places weigh 5 4 3 2 and then 9 down to 2, because the weights
    // restart at 2 over the first four.
    const QString d1 =
        checkDigit(reader.weighted(texto.mid(4, 8), 8) + reader.weighted(texto.left(4), 4));
    // The second digit weighs thirteen places, d1 last: 6 5 4 3 2, then 9 down to 2.
    const QString d2 =
        checkDigit(reader.weighted(texto.mid(5, 7) + d1, 8) + reader.weighted(texto.left(5), 5));
    return outcome(reader, texto, d1 + d2);
}

bool ValidaCPF(QString texto, bool show) {
    // Anything thrown while checking or while showing the box gives false.
    try {
        return report(checkCpf(texto), QStringLiteral("CPF incorreto! Corrija."), show);
    } catch (...) {
        return false;
    }
}

bool ValidaCNPJ(QString texto, bool show) {
    try {
        return report(checkCnpj(texto), QStringLiteral("CNPJ incorreto! Corrija."), show);
    } catch (...) {
        return false;
    }
}

QString formataCep(qint32 cep) {
    if (cep <= 0) return {};
    const QString digits = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
    return digits.left(digits.size() - 3) + QLatin1Char('-') + digits.right(3);
}

}  // namespace brelux
