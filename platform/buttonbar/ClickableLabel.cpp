/*
 * Tracks a left-button press in down_ so that only a release following it emits released(), and
 * clicked() only when the release lands inside the label.
 */
#include "platform/buttonbar/ClickableLabel.h"

#include <QMouseEvent>

namespace platform {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    down_ = true;
    emit pressed();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !down_) return QLabel::mouseReleaseEvent(event);
    down_ = false;
    emit released();
    if (rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace platform
