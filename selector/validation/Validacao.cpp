#include "selector/validation/Validacao.h"

namespace brelux {

// Placeholder until the checks are built.
bool ValidaCPF(QString, bool) { return false; }
bool ValidaCNPJ(QString, bool) { return false; }
QString formataCep(qint32) { return {}; }

}  // namespace brelux
