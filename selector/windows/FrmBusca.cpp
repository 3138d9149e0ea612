#include "selector/windows/FrmBusca.h"

#include "selector/shared/SharedState.h"

namespace brelux {

// Placeholder until the window is built: the current row is the pick.
void mostraBusca(platform::db::Recordset& registros, const QStringList&, QWidget*) {
    shared().MarcadorEscolhido = registros.bookmark();
}

}  // namespace brelux
