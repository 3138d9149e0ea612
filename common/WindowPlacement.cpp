/*
 * Converts between twips and pixels at a screen's logical dots per inch, rounding to the nearest
 * whole unit, to place controls from twip layouts and to centre windows. placeWindow measures the
 * screen and the frame in twips, computes the placement there, then converts back.
 */
#include "common/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace common {

int twipsToPixels(int twips, double dotsPerInch) {
    return int(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int pixelsToTwips(int pixels, double dotsPerInch) {
    return int(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

namespace {
double dpiOf(const QWidget& widget) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    // Without any screen, 96 dots per inch is assumed.
    return screen ? screen->logicalDotsPerInch() : 96.0;
}
}  // namespace

int twipsToPixels(const QWidget& widget, int twips) {
    return twipsToPixels(twips, dpiOf(widget));
}

int pixelsToTwips(const QWidget& widget, int pixels) {
    return pixelsToTwips(pixels, dpiOf(widget));
}

void placeTwips(QWidget& control, const QWidget& reference, int left, int top, int width,
                int height, int shiftPixels) {
    const double dpi = dpiOf(reference);
    const auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    // At 144 dpi, left 15 and width 15 give x 2 and width px(30) - px(15) = 1 rather than px(15) =
    // 2, so a control at 30 starts at pixel 3 without overlapping.
    control.setGeometry(shiftPixels + px(left), px(top), px(left + width) - px(left),
                        px(top + height) - px(top));
}

void placeWindow(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const double dpi = screen->logicalDotsPerInch();
    const QSize size = window.frameGeometry().size();
    const QPoint tw =
        placementTwips(pixelsToTwips(area.width(), dpi), pixelsToTwips(area.height(), dpi),
                       pixelsToTwips(size.width(), dpi), pixelsToTwips(size.height(), dpi));
    // The offset is added to the screen's top-left, so screens not at the origin work.
    window.move(area.topLeft() + QPoint(twipsToPixels(tw.x(), dpi), twipsToPixels(tw.y(), dpi)));
}

}  // namespace common
