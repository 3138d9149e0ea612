#pragma once
// The control's two 16 x 16 pictures, drawn here: a funnel with a lightning bolt (a filter runs)
// and a key (the search key).

#include <QPixmap>

namespace brelux {

QPixmap filterPicture();
QPixmap keyPicture();

}  // namespace brelux
