#pragma once
// The control's two 16 x 16 pictures: a filter (a filter runs) and a key (the search key), from
// the suite's icon theme, or drawn here where the theme is missing (a funnel with a lightning
// bolt, a key).

#include <QPixmap>

namespace brelux {

QPixmap filterPicture();
QPixmap keyPicture();
QPixmap drawnFilterPicture();
QPixmap drawnKeyPicture();

}  // namespace brelux
