/*
 * Installs on a window an event filter that the window owns and that reacts only to the first
 * paint. It queues a call that prints "shown", flushes standard output and quits the application.
 */
#include "tests/support/ui/QuitWhenPainted.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace testing_support {

namespace {
struct QuitWhenPainted : QObject {
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Queued: runs once the paint has reached the screen.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        // Returning false lets the paint go on to the window.
        return false;
    }
    bool seen = false;
};
}  // namespace

void quitWhenFirstPainted(QWidget& window) {
    window.installEventFilter(new QuitWhenPainted(&window));
}

}  // namespace testing_support
