#pragma once
// For start-up measurements: once the window has been painted for the first time, the program
// says "shown" on its standard output and ends.

class QWidget;

namespace testing_support {

void quitWhenFirstPainted(QWidget& window);

}  // namespace testing_support
