#pragma once
// The searches of the list that opens while the clerk types (the control's instantSearch): they
// run on a thread of their own, over a connection of their own that is opened like the host's
// (Connection::openLike) on first use. The host's connection object stays on the host's thread.
//
// Each search carries a sequence number. A search overtaken by a newer one is cancelled on the
// database (SQLite's interrupt, PostgreSQL's cancel request), and its answer, should one still
// come, is dropped: only the answer to the newest search is ever handed on. A search that waits
// for the thread while a newer one comes never runs. The window's thread never waits for the
// worker's.
//
// The answer is the worker's record sets of the page, handed over whole: once open they hold their
// rows alone and the worker never touches them again.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "selector/control/SearchQuery.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;

namespace brelux {

class InstantWorker;
struct InstantChannel;

using RecordsetPtr = std::shared_ptr<platform::db::Recordset>;

// What one search while typing may run: the statements of the first page (InstantQuery.h), and on
// SQLite the same through the table's word index, with the question whether that index is there
// (asked once on the connection; its answer comes back with the page, so that later searches bring
// the one page that serves).
struct InstantStatements {
    QList<PartyQuery> page;
    QList<PartyQuery> indexedPage;
    PartyQuery indexProbe;
};

// What a search while typing found: the record sets of its statements, open and handed over
// whole, and the parties in the list's order, each a row of one of them (repeats left out).
struct InstantPage {
    struct Entry {
        int set;          // in sets
        qint32 bookmark;  // its row
    };
    std::vector<RecordsetPtr> sets;
    std::vector<Entry> entries;  // at most the list's size
    bool more = false;           // more parties match than the list shows
    bool wordIndex = false;      // the probe found the word index
};
using InstantPagePtr = std::shared_ptr<InstantPage>;

class InstantSearch : public QObject {
    Q_OBJECT
public:
    explicit InstantSearch(QObject* parent = nullptr);
    // Ends the thread (see stop).
    ~InstantSearch() override;

    // Runs the search on the thread, over a connection opened like `host` when there is none yet;
    // the search that runs now is cancelled and every earlier answer dropped.
    void search(const std::shared_ptr<platform::db::Connection>& host,
                const InstantStatements& statements);
    // Drops every answer to come and cancels the search that runs now.
    void drop();
    // Drops every answer, cancels the search that runs now and ends the thread, which closes its
    // connection. Waits a short while for the thread; a thread stuck in a driver that does not
    // cancel is left to end on its own.
    void stop();

    // Whether the thread's connection is open (for tests).
    bool connectionOpen() const;

    // A hook on the statement that runs, for tests (a slow statement on purpose): called on the
    // thread with each query and its sequence number, it gives the query to run instead.
    using StatementHook = std::function<PartyQuery(const PartyQuery&, quint64 sequence)>;
    void setStatementHook(StatementHook hook);

signals:
    // The answer to the newest search (no entries when it found nothing).
    void answered(brelux::InstantPagePtr page);
    // The newest search failed; the description is the database's.
    void failed(const QString& description);

private:
    void startThread();
    void handOn(quint64 sequence, const InstantPagePtr& page, const QString& failure);

    QThread* thread_ = nullptr;
    InstantWorker* worker_ = nullptr;
    std::shared_ptr<InstantChannel> channel_;
    quint64 sequence_ = 0;
    StatementHook hook_;
};

}  // namespace brelux

Q_DECLARE_METATYPE(brelux::InstantPagePtr)
