#pragma once
// What the selector's benchmarks share: the key they search, the median of their rounds, quiet
// offscreen warnings, and the watch that times a results window from the call that shows it to its
// grid's rows painted.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Typed as a user would; searched as '%IGUAÇU%' (about 1.2 % of the demo parties' names).
inline const QString kChave = QStringLiteral("iguaçu");

// The offscreen platform warns on every window shown that it cannot pass size hints on; the
// benchmarks' output keeps its figures readable without those lines.
inline void quietOffscreenWarnings() {
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("propagateSizeHints"))) previous(type, context, text);
        });
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Measures the time from the start of `show` (which shows the results window modally) to the
// moment its grid's rows have been painted, and closes the window then.
class GridPaintWatch : public QObject {
public:
    double milliseconds(const std::function<void()>& show) {
        painted_ = false;
        elapsed_ = -1;
        qApp->installEventFilter(this);
        timer_.start();
        show();
        qApp->removeEventFilter(this);
        return elapsed_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
            if (view && view->viewport() == watched &&
                view->objectName() == QLatin1String("grdBusca")) {
                painted_ = true;
                // Queued: runs once the paint has been done.
                QMetaObject::invokeMethod(
                    this,
                    [this, view] {
                        elapsed_ = timer_.nsecsElapsed() / 1e6;
                        view->window()->close();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QElapsedTimer timer_;
    bool painted_ = false;
    double elapsed_ = -1;
};

}  // namespace bench
