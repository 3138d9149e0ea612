#pragma once
// The results window "Pesquisa": a read-only grid over the search's record set of matches; the row
// current when it closes (double click, Enter or its close command) is the pick, left as a bookmark
// in the shared MarcadorEscolhido.

#include "platform/db/Recordset.h"
#include "selector/shared/BreluxExport.h"

#include <QDialog>
#include <QStringList>

namespace brelux {

// Shows the window modally over the record set (at least one row; the first current) with the
// data fields of the grid's columns 1 to 8 (index order: Documento, Nome, Código, Endereço, Bairro,
// Cidade, UF, Fantasia), and returns when it has closed, with MarcadorEscolhido set. The record set
// is read in place, never copied.
BRELUX_EXPORT void mostraBusca(platform::db::Recordset& registros, const QStringList& camposDados,
                               QWidget* parent);

}  // namespace brelux
