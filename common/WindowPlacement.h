#pragma once
// Where the suite's dialogs open: centred across the screen and raised above the centre, measured
// in twips (1/1440 inch) as the suite's window layouts are.

#include <QPoint>

class QWidget;

namespace common {

constexpr int kTwipsPerInch = 1440;

// left = (screen width - width) / 2, top = (screen height - 2000 - height) / 2, each halving
// toward zero.
constexpr QPoint placementTwips(int screenWidth, int screenHeight, int width, int height) {
    return {(screenWidth - width) / 2, (screenHeight - 2000 - height) / 2};
}

int twipsToPixels(int twips, double dotsPerInch);
int pixelsToTwips(int pixels, double dotsPerInch);

// Twips to pixels and back on the widget's screen (its logical dots per inch).
int twipsToPixels(const QWidget& widget, int twips);
int pixelsToTwips(const QWidget& widget, int pixels);

// Gives `control` the rectangle (left, top, width, height) in twips of a window layout, converted
// on `reference`'s screen and moved right by `shiftPixels`. Each edge is converted on its own, so
// that controls that meet in twips meet in pixels.
void placeTwips(QWidget& control, const QWidget& reference, int left, int top, int width,
                int height, int shiftPixels = 0);

// Moves the window to the placement above on the screen that shows it.
void placeWindow(QWidget& window);

}  // namespace common
