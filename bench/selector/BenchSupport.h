#pragma once
// What the selector's benchmarks share: the key they search, the median of their rounds, quiet
// offscreen warnings, and the watch that times a results window from the call that shows it to its
// grid's rows painted.

#include "platform/db/Connection.h"
#include "selector/control/SearchQuery.h"
#include "selector/control/ZiredBrelux.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <memory>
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

// What a baseline read: its time, its rows, and a sum over what it read (so that nothing is left
// unread by the optimiser).
struct BaselineRun {
    double ms = 0;
    long long rows = 0;
    unsigned long long check = 0;
};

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

// A selector in name mode on the table clifor, in a host window shown on screen.
class NameSearch {
public:
    explicit NameSearch(std::shared_ptr<platform::db::Connection> connection)
        : control_(new brelux::ZiredBrelux(&window_)) {
        control_->setTabela(QStringLiteral("clifor"));
        control_->setConexao(std::move(connection));
        auto* modes = control_->findChild<QComboBox*>(QStringLiteral("cmbModo"));
        modes->setCurrentIndex(modes->findText(brelux::kModoNome));
        key_ = control_->findChild<QLineEdit*>(QStringLiteral("tdbChave"));
        window_.show();
    }
    // The query the search runs.
    static brelux::PartyQuery query() {
        return brelux::searchQuery(brelux::kModoNome, kChave, QStringLiteral("clifor"), QString());
    }
    // The key typed anew (so that the party shown no longer answers it) and Enter pressed: the
    // time to the results window painted, -1 when it did not show. Leaves the key box empty.
    double milliseconds(GridPaintWatch& watch) {
        key_->setFocus();
        key_->setText(kChave);
        const double ms = watch.milliseconds([&] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(key_, &enter);
        });
        key_->clear();
        return ms;
    }
    // Parties the last search found.
    qint32 found() const { return control_->ContReg(); }

private:
    QWidget window_;
    QLineEdit* key_ = nullptr;
    brelux::ZiredBrelux* control_;  // owned by the window
};

}  // namespace bench
