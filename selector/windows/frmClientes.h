#pragma once
// The quick registration window "Cadastro de Clientes" for a walk-in customer: filled from the
// shared DadosAux every time it is activated, stored back into it on OK, nothing stored when
// closed otherwise. Nothing is written to the database.

#include "selector/shared/BreluxExport.h"

#include <QDialog>

namespace brelux {

// Shows the window modally and returns when it has closed.
BRELUX_EXPORT void mostraCadastro(QWidget* parent);

}  // namespace brelux
