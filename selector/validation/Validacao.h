#pragma once
// CPF and CNPJ check digits, the masks under which documents and postal codes (CEP) are typed, and
// the display of a stored CEP.

#include "selector/shared/BreluxExport.h"

#include <QString>

namespace brelux {

// The masks of the masked field: 9 a digit place, \ makes the next character literal, anything
// else a literal shown in the field. The first twelve places of the CNPJ also take A-Z.
inline const QString kMascaraCPF = QStringLiteral("999.999.999-99");
inline const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99");
inline const QString kMascaraCEP = QStringLiteral("99999\\-999");

// True when the bare number (digits alone; a CNPJ may hold A-Z in its first twelve places) passes
// its check digits. A failure returns false and, when report is true, shows "CPF incorreto!
// Corrija." (or "CNPJ incorreto! Corrija.") with the exclamation icon, titled "Erro!", through the
// selector's UI service; a character that cannot be read as a digit adds LF CR and a description.
BRELUX_EXPORT bool ValidaCPF(QString texto, bool report);
BRELUX_EXPORT bool ValidaCNPJ(QString texto, bool report);

// A stored CEP in the display format "0####-###": 1310100 -> "01310-100"; 0 (nothing recorded)
// -> the empty text.
BRELUX_EXPORT QString formataCep(qint32 cep);

}  // namespace brelux
