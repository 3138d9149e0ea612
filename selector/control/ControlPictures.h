#pragma once
// The control's two 16 x 16 pictures: a filter (a filter runs) and a key (the search key), from
// the suite's icon theme, or drawn here where the theme is missing (a funnel with a lightning
// bolt, a key).

#include "selector/shared/BreluxExport.h"

#include <QPixmap>

namespace brelux {

BRELUX_EXPORT QPixmap filterPicture();
BRELUX_EXPORT QPixmap keyPicture();
BRELUX_EXPORT QPixmap drawnFilterPicture();
BRELUX_EXPORT QPixmap drawnKeyPicture();

}  // namespace brelux
