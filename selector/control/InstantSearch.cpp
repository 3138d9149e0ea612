#include "selector/control/InstantSearch.h"

#include "platform/db/Error.h"
#include "selector/control/InstantQuery.h"

#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace brelux {

namespace {

// How long stopping waits for the thread to end its search.
constexpr unsigned long kStopWaitMs = 3000;
// A search that failed as cancelled although it was the newest (a cancel request meant for the
// search before it can arrive late) runs again, this many times at most.
constexpr int kRetries = 2;

bool connectionFailure(qint32 number) {
    namespace errors = platform::db::errors;
    return number == errors::CannotConnect || number == errors::ConnectionLost ||
           number == errors::AuthenticationFailed || number == errors::ObjectClosed;
}

}  // namespace

// What the control's side and the worker share. The window's thread never waits for the worker:
// the searches go to the worker as events, the sequence numbers are atomic, and the one lock (the
// worker takes it only to open or close its connection) is only tried for a cancel.
struct InstantChannel {
    struct Request {
        quint64 sequence = 0;
        std::weak_ptr<platform::db::Connection> host;
        InstantStatements statements;
        InstantSearch::StatementHook hook;
    };

    std::atomic<quint64> newest{0};   // the newest search
    std::atomic<quint64> running{0};  // the search on the database now (0: none)
    std::atomic<bool> cancelSent{false};
    std::mutex mutex;
    // The worker's connection while it is open: the control's side cancels through it.
    platform::db::Connection* connection = nullptr;

    // Asks the database to stop the search that runs now, when it is older than `sequence`.
    void cancelBefore(quint64 sequence) {
        const quint64 now = running;
        if (now == 0 || now >= sequence) return;
        const std::unique_lock lock(mutex, std::try_to_lock);
        // The worker is opening or closing its connection: no search of it runs.
        if (!lock.owns_lock() || !connection) return;
        cancelSent = true;
        connection->cancel();
    }
};

// Lives on the thread: opens its connection, runs the newest search, sends the answer back.
class InstantWorker : public QObject {
    Q_OBJECT
public:
    explicit InstantWorker(std::shared_ptr<InstantChannel> channel)
        : channel_(std::move(channel)) {}
    ~InstantWorker() override { close(); }

    void serve(const InstantChannel::Request& request) {
        for (int attempt = 0;; ++attempt) {
            if (request.sequence != channel_->newest) return;  // overtaken while it waited
            try {
                emit done(request.sequence, run(request), QString());
                return;
            } catch (const platform::db::Error& e) {
                if (request.sequence != channel_->newest) return;  // cancelled: overtaken
                if (e.number() == platform::db::errors::CommandTimeout && attempt < kRetries &&
                    channel_->cancelSent.exchange(false))
                    continue;
                if (connectionFailure(e.number())) close();
                emit done(request.sequence, nullptr, e.description());
                return;
            } catch (const std::exception& e) {
                if (request.sequence != channel_->newest) return;
                emit done(request.sequence, nullptr, QString::fromLocal8Bit(e.what()));
                return;
            }
        }
    }

signals:
    void done(quint64 sequence, brelux::InstantPagePtr page, const QString& failure);

private:
    InstantPagePtr run(const InstantChannel::Request& request) {
        open(request.host);
        const InstantStatements& statements = request.statements;
        const bool wordIndex =
            !statements.indexProbe.bound.isEmpty() && hasWordIndex(statements.indexProbe);
        const QList<PartyQuery>& chosen = wordIndex && !statements.indexedPage.isEmpty()
                                              ? statements.indexedPage
                                              : statements.page;
        channel_->running = request.sequence;
        const auto notRunning = qScopeGuard([this] { channel_->running = 0; });
        auto page = std::make_shared<InstantPage>();
        page->wordIndex = wordIndex;
        QSet<QStringList> seen;
        for (const PartyQuery& statement : chosen) {
            const PartyQuery query =
                request.hook ? request.hook(statement, request.sequence) : statement;
            auto rows = std::make_shared<platform::db::Recordset>();
            rows->open(query.bound, *connection_, platform::db::CursorType::Static,
                       platform::db::LockType::ReadOnly, query.parameters);
            const int set = int(page->sets.size());
            page->sets.push_back(rows);
            for (qint32 row = 0; row < rows->recordCount(); ++row) {
                // The same party under another rank: the first one stays.
                const QStringList values = rowValues(*rows, row);
                if (seen.contains(values)) continue;
                seen.insert(values);
                if (int(page->entries.size()) == kInstantListSize) {
                    page->more = true;
                    return page;
                }
                page->entries.push_back({set, row + 1});
            }
        }
        return page;
    }

    static QStringList rowValues(const platform::db::Recordset& rows, qint32 row) {
        QStringList values;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant value = rows.at(row, c).value();
            values << (value.isValid() ? QLatin1Char('=') + value.toString() : QString());
        }
        return values;
    }

    // The connection, opened like the host's on first use (and again after a failure of it).
    void open(const std::weak_ptr<platform::db::Connection>& host) {
        if (connection_) return;
        auto connection = std::make_unique<platform::db::Connection>();
        {
            const std::shared_ptr<platform::db::Connection> like = host.lock();
            if (!like)
                throw platform::db::Error(platform::db::errors::ObjectClosed,
                                          QStringLiteral("O programa não tem mais a conexão."));
            connection->openLike(*like);
        }
        const std::lock_guard lock(channel_->mutex);
        channel_->connection = connection.get();
        connection_ = std::move(connection);
    }

    void close() {
        std::unique_ptr<platform::db::Connection> gone;
        const std::lock_guard lock(channel_->mutex);
        channel_->connection = nullptr;
        gone = std::move(connection_);
        wordIndex_.clear();
    }

    // Whether the word index is there, asked once per question on the connection.
    bool hasWordIndex(const PartyQuery& probe) {
        const QString key = probe.bound + QLatin1Char('\n') +
                            QVariant(probe.parameters).toStringList().join(QLatin1Char('\n'));
        const auto known = wordIndex_.find(key);
        if (known != wordIndex_.end()) return known->second;
        platform::db::Recordset rs;
        rs.open(probe.bound, *connection_, platform::db::CursorType::Static,
                platform::db::LockType::ReadOnly, probe.parameters);
        const bool there = !rs.eof() && rs.field(0).number() == 2;
        wordIndex_.emplace(key, there);
        return there;
    }

    std::shared_ptr<InstantChannel> channel_;
    std::unique_ptr<platform::db::Connection> connection_;
    std::map<QString, bool> wordIndex_;
};

InstantSearch::InstantSearch(QObject* parent)
    : QObject(parent), channel_(std::make_shared<InstantChannel>()) {
    qRegisterMetaType<InstantPagePtr>();
}

InstantSearch::~InstantSearch() {
    stop();
}

void InstantSearch::startThread() {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("Brelux instant search"));
    worker_ = new InstantWorker(channel_);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &InstantWorker::done, this, &InstantSearch::handOn, Qt::QueuedConnection);
    thread_->start();
}

void InstantSearch::search(const std::shared_ptr<platform::db::Connection>& host,
                           const InstantStatements& statements) {
    if (!thread_) startThread();
    const quint64 sequence = ++sequence_;
    channel_->newest = sequence;
    channel_->cancelBefore(sequence);
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, request = InstantChannel::Request{sequence, host, statements, hook_}] {
            worker->serve(request);
        },
        Qt::QueuedConnection);
}

void InstantSearch::drop() {
    const quint64 sequence = ++sequence_;
    channel_->newest = sequence;
    channel_->cancelBefore(sequence);
}

void InstantSearch::stop() {
    drop();
    if (!thread_) return;
    thread_->quit();
    if (thread_->wait(kStopWaitMs)) {
        delete thread_;
    } else {
        // Stuck in a driver: it ends, and goes, on its own.
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    }
    thread_ = nullptr;
    worker_ = nullptr;
}

bool InstantSearch::connectionOpen() const {
    const std::lock_guard lock(channel_->mutex);
    return channel_->connection != nullptr;
}

void InstantSearch::setStatementHook(StatementHook hook) {
    hook_ = std::move(hook);
}

void InstantSearch::handOn(quint64 sequence, const InstantPagePtr& page, const QString& failure) {
    if (sequence != sequence_) return;  // an answer older than the newest search
    if (page)
        emit answered(page);
    else
        emit failed(failure);
}

}  // namespace brelux

#include "InstantSearch.moc"
