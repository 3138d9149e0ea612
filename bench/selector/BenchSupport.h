#pragma once
// What the selector's benchmarks share: the keys they search, the median of their rounds, quiet
// offscreen warnings, the watch that times a search from Enter to its outcome shown (the results
// window's rows painted, or the party's labels), and a selector in a host window.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "selector/control/MeaningSearch.h"
#include "selector/control/SearchQuery.h"
#include "selector/control/ZiredBrelux.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Typed as a user would; searched as '%IGUAÇU%' (about 1.2 % of the demo parties' names).
inline const QString kChave = QStringLiteral("iguaçu");

// Misses of the modes' own queries that the search by meaning answers: a name typed without its
// accent and in another order (the names hold JOSÉ ... SILVA; several parties), and a phone typed
// as digits (stored as (11) 98765-4321; one party).
struct MeaningCase {
    const char* label;
    QString mode;
    QString key;
};
inline const std::vector<MeaningCase>& meaningCases() {
    static const std::vector<MeaningCase> cases = {
        {"name \"jose silva\"", brelux::kModeName, QStringLiteral("jose silva")},
        {"phone \"11987654321\"", brelux::kModePhone, QStringLiteral("11987654321")},
    };
    return cases;
}

// The offscreen platform warns on every window shown that it cannot pass size hints on; the
// benchmarks' output keeps its figures readable without those lines.
inline void quietOffscreenWarnings() {
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("propagateSizeHints"))) previous(type, context, text);
        });
}

// The test server of scripts/pg-throwaway.sh (its QV_TEST_PG_* variables), for a benchmark whose
// parties live in a schema of their own: every connection of this process (the demo builder's
// too) finds that schema first, since libpq reads PGOPTIONS on each connect, and the password
// travels in PGPASSWORD, off command lines. Exits with 2, saying why, when there is no server or
// the schema is not a plain lower-case name.
struct TestServer {
    QString host, port, database, user, password;

    QByteArray conninfo() const {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
            .arg(host, port, database, user)
            .toUtf8();
    }
    // The product's connection string (the password comes from PGPASSWORD).
    QString connectionString() const {
        return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4")
            .arg(host, port, database, user);
    }
    // The demo builder's command that makes `parties` parties in `schema` anew.
    std::string demoBuilder(const char* program, long parties, const QString& schema) const {
        return std::string("'") + program + "' --replace --parties " + std::to_string(parties) +
               " --schema " + schema.toStdString() + " --pg '" +
               QStringLiteral("Host=%1;Port=%2;Database=%3;User ID=%4")
                   .arg(host, port, database, user)
                   .toStdString() +
               "' >/dev/null";
    }
};

inline TestServer testServer(const QString& schema) {
    const auto fail = [](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::exit(2);
    };
    if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$")).match(schema).hasMatch())
        fail("--schema wants a lower-case name");
    TestServer server{
        qEnvironmentVariable("QV_TEST_PG_HOST"), qEnvironmentVariable("QV_TEST_PG_PORT"),
        qEnvironmentVariable("QV_TEST_PG_DATABASE"), qEnvironmentVariable("QV_TEST_PG_USER"),
        qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
    if (server.host.isEmpty())
        fail("No PostgreSQL server: source scripts/pg-throwaway.sh; pg_start");
    qputenv("PGOPTIONS", (qgetenv("PGOPTIONS") + " -c search_path=" + schema.toUtf8()).trimmed());
    qputenv("PGPASSWORD", server.password.toUtf8());
    return server;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The record sets of the queries opened and closed one after the other on the connection, as the
// search opens them: the database layer's share of a search, in milliseconds.
inline double recordSetsAlone(platform::db::Connection& connection,
                              const std::vector<brelux::PartyQuery>& queries) {
    QElapsedTimer timer;
    timer.start();
    for (const brelux::PartyQuery& q : queries) {
        platform::db::Recordset alone;
        alone.open(q.bound, connection, platform::db::CursorType::Static,
                   platform::db::LockType::ReadOnly, q.parameters);
        if (alone.state() == platform::db::State::Open) alone.close();
    }
    return timer.nsecsElapsed() / 1e6;
}

// What a baseline read: its time, its rows, and a sum over what it read (so that nothing is left
// unread by the optimiser).
struct BaselineRun {
    double ms = 0;
    long long rows = 0;
    unsigned long long check = 0;
};

// One round of a search against its baseline, in milliseconds: the search from Enter to its
// outcome shown, the baseline, and the search's record sets alone; and the rows the baseline read.
struct SearchRound {
    double search = 0, baseline = 0, recordsets = 0;
    long long rows = 0;
};

// The medians of `rounds` rounds of `round` after two that warm up, with the rows of the last.
inline SearchRound medianOfRounds(int rounds, const std::function<SearchRound()>& round) {
    std::vector<double> search, baseline, recordsets;
    SearchRound last;
    for (int i = 0; i < rounds + 2; ++i) {
        last = round();
        if (i < 2) continue;
        search.push_back(last.search);
        baseline.push_back(last.baseline);
        recordsets.push_back(last.recordsets);
    }
    return {median(search), median(baseline), median(recordsets), last.rows};
}

// Measures the time from the start of `show` (which shows the results window modally) to the
// moment its grid's rows have been painted, and closes the window then. With `orReturn`, a call
// that shows no results window (one party found) is timed to its return and the paint of what it
// changed.
class GridPaintWatch : public QObject {
public:
    double milliseconds(const std::function<void()>& show, bool orReturn = false) {
        painted_ = false;
        elapsed_ = -1;
        qApp->installEventFilter(this);
        timer_.start();
        show();
        if (orReturn && !painted_) {
            QCoreApplication::processEvents();
            elapsed_ = timer_.nsecsElapsed() / 1e6;
        }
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

// A selector on the table clifor in a host window shown on screen.
class Selector {
public:
    explicit Selector(std::shared_ptr<platform::db::Connection> connection)
        : connection_(connection), control_(new brelux::ZiredBrelux(&window_)) {
        control_->setTabela(QStringLiteral("clifor"));
        control_->setConexao(std::move(connection));
        modes_ = control_->findChild<QComboBox*>(QStringLiteral("cmbModo"));
        key_ = control_->findChild<QLineEdit*>(QStringLiteral("tdbChave"));
        QObject::connect(control_, &brelux::ZiredBrelux::MudaCodigo, [this] { shown_ = true; });
        window_.show();
    }
    // The query the mode's search runs, as the control runs it on the connection.
    brelux::PartyQuery query(const QString& mode, const QString& key) const {
        return brelux::searchQuery(mode, key, QStringLiteral("clifor"), QString(),
                                   brelux::dialectOf(*connection_));
    }
    // The search by meaning that follows when that query finds nothing, as the control builds it.
    brelux::PartyQuery meaningQuery(const QString& mode, const QString& key) const {
        const brelux::MeaningTarget target{QStringLiteral("clifor"), QString(),
                                           brelux::dialectOf(*connection_),
                                           brelux::hasWordIndex(*connection_, "clifor")};
        return *brelux::meaningQuery(key, brelux::meaningFields(mode), target,
                                     brelux::meaningOrder(mode));
    }
    // The mode chosen, the key typed anew (so that the party shown no longer answers it) and
    // Enter pressed: the time to the outcome shown (the results window's rows painted, or one
    // party's labels), -1 when nothing was found. Leaves the key box empty.
    double milliseconds(GridPaintWatch& watch, const QString& mode, const QString& key) {
        modes_->setCurrentIndex(modes_->findText(mode));
        key_->setFocus();
        key_->setText(key);
        shown_ = false;
        const double ms = watch.milliseconds(
            [&] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"));
                QApplication::sendEvent(key_, &enter);
            },
            true);
        key_->clear();
        return shown_ ? ms : -1;
    }
    // Parties the last search found.
    qint32 found() const { return control_->ContReg(); }

private:
    std::shared_ptr<platform::db::Connection> connection_;
    QWidget window_;
    brelux::ZiredBrelux* control_;  // owned by the window
    QComboBox* modes_ = nullptr;
    QLineEdit* key_ = nullptr;
    bool shown_ = false;  // MudaCodigo came: a party is shown
};

}  // namespace bench
