#include "selector/windows/frmClientes.h"

namespace brelux {

// Placeholder until the window is built: closed at once, nothing stored.
void mostraCadastro(QWidget*) {}

}  // namespace brelux
