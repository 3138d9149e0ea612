#pragma once
// The control's two 16 x 16 pictures, drawn here: a funnel with a lightning bolt (a filter runs)
// and a key (the search key).

#include "selector/shared/BreluxExport.h"

#include <QPixmap>

namespace brelux {

BRELUX_EXPORT QPixmap filterPicture();
BRELUX_EXPORT QPixmap keyPicture();

}  // namespace brelux
