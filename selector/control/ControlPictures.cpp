/*
 * Supplies the control's two 16-pixel pictures. Each is taken from the suite's icon theme by its
 * freedesktop name, and drawn with a painter when the theme has none.
 */
#include "selector/control/ControlPictures.h"

#include "common/IconThemeName.h"
#include "platform/widgets/IconTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace brelux {

namespace {

constexpr int kSize = 16;

QPixmap blank() {
    QPixmap pixmap(kSize, kSize);
    // Transparent, so only the drawn shapes cover the widget behind them.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The theme's picture of that name, else the one drawn here.
QPixmap themed(const QString& name, QPixmap (*drawn)()) {
    // A theme is built and its index read on every call; nothing is cached between calls.
    platform::IconTheme theme(common::kIconTheme.toString());
    const QPixmap picture = theme.pixmap(name, kSize);
    // A themed picture carries the screen's pixel ratio, while a drawn one is 16 physical pixels.
    return picture.isNull() ? drawn() : picture;
}

}  // namespace

QPixmap filterPicture() {
    return themed(QStringLiteral("view-filter"), drawnFilterPicture);
}

QPixmap keyPicture() {
    return themed(QStringLiteral("dialog-password"), drawnKeyPicture);
}

QPixmap drawnFilterPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The funnel: a wide mouth narrowing into a spout.
    QPainterPath funnel;
    // Half-pixel coordinates put one-pixel antialiased lines on pixel centres, which keeps them
    // sharp.
    funnel.moveTo(0.5, 1.5);
    funnel.lineTo(11.5, 1.5);
    funnel.lineTo(7.5, 7.5);
    funnel.lineTo(7.5, 14.5);
    funnel.lineTo(4.5, 12.5);
    funnel.lineTo(4.5, 7.5);
    funnel.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 90), 1));
    p.setBrush(QColor(120, 150, 210));
    p.drawPath(funnel);
    // The lightning bolt beside the spout.
    QPolygonF bolt;
    bolt << QPointF(13.5, 4) << QPointF(10, 10) << QPointF(12.5, 10) << QPointF(10.5, 15.5)
         << QPointF(15.5, 8.5) << QPointF(13, 8.5) << QPointF(15, 4);
    p.setPen(QPen(QColor(150, 90, 0), 0.8));
    p.setBrush(QColor(255, 210, 0));
    p.drawPolygon(bolt);
    return pixmap;
}

QPixmap drawnKeyPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(200, 160, 30);
    const QColor edge(110, 80, 10);
    // The bow: a ring.
    p.setPen(QPen(edge, 1));
    p.setBrush(gold);
    // The white inner circle cuts the hole in the ring.
    p.drawEllipse(QRectF(0.5, 4.5, 7, 7));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.5, 6.5, 3, 3));
    // The shank and its two bits.
    p.setBrush(gold);
    p.drawRect(QRectF(7.5, 7, 8, 2));
    p.drawRect(QRectF(11.5, 9, 1.5, 3));
    p.drawRect(QRectF(14, 9, 1.5, 2.5));
    return pixmap;
}

}  // namespace brelux
