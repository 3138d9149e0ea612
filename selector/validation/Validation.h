#pragma once
// CPF and CNPJ check digits, the masks under which documents and postal codes (CEP) are typed, and
// the display of a stored CEP.
//
// Thread: checkCpf, checkCnpj and formataCep are functions without state, for any thread;
// ValidaCPF and ValidaCNPJ, which may show a box, belong to the GUI thread.

#include "selector/shared/BreluxExport.h"

#include <QString>

namespace brelux {

// The masks of the masked field: 9 a digit place, \ makes the next character literal, anything
// else a literal shown in the field. The first twelve places of the CNPJ also take A-Z.
inline const QString kCpfMask = QStringLiteral("999.999.999-99");
inline const QString kCnpjMask = QStringLiteral("99.999.999/9999-99");
inline const QString kCepMask = QStringLiteral("99999\\-999");
inline constexpr int kCnpjLetters = 12;

// The outcome of a check, without showing anything.
struct DocumentCheck {
    bool passes = false;
    // Set when a character that had to be read as a digit is not one (a description in
    // Portuguese); the check then fails.
    QString conversionFailure;
};

// The checks as pure functions of the text (the bare number; positions counted from the left).
//
// A digit is read "k from the right": the first character of the rightmost k characters, so a
// text shorter than the part being summed reads its first character again. The CPF passes at once
// when its first seven characters are "0000000". Check digit: r = weighted sum mod 11; 0 when r is
// 0 or 1, else 11 - r. The text passes when its last two characters are the two check digits.
// Nothing rejects numbers whose digits are all equal.
//
// The CNPJ also reads capital letters A-Z (in its first twelve places, where new numbers may hold
// them) as their character code minus 48: A counts 17 ... Z counts 42; digits keep their value, so
// an all-digit text gives the classic result. A lower-case letter is not read.
BRELUX_EXPORT DocumentCheck checkCpf(const QString& texto);
BRELUX_EXPORT DocumentCheck checkCnpj(const QString& texto);

// True when the text passes. A failure returns false and, when report is true, shows "CPF
// incorreto! Corrija." (or "CNPJ incorreto! Corrija.") with the exclamation icon and OK, titled
// "Erro!", through the selector's UI service; for a character that cannot be read as a digit the
// text is followed by LF, CR and the description. Nothing is thrown.
BRELUX_EXPORT bool ValidaCPF(QString texto, bool report);
BRELUX_EXPORT bool ValidaCNPJ(QString texto, bool report);

// A stored CEP in the display format "0####-###": the number right-aligned in eight digit places,
// leading places filled with zeros, a hyphen before the last three: 1310100 -> "01310-100",
// 22041001 -> "22041-001", 12345 -> "00012-345" (so that typed back into the CEP mask it gives the
// same number). A number of more than eight digits keeps them all before the hyphen. 0 (nothing
// recorded) and below give the empty text.
BRELUX_EXPORT QString formataCep(qint32 cep);

}  // namespace brelux
