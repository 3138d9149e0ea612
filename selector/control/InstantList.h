#pragma once
// The list under the key box while the clerk types: one entry per party (name, alias, document,
// city/UF) and, when more parties match than it shows, a last entry "mais…". A window of its own
// that never takes the focus, so that the key box keeps it while the list shows: the control
// moves in the list with the key box's Up and Down; a click on an entry chooses it.

#include "selector/control/InstantSearch.h"

#include <QFrame>

#include <vector>

class QTreeWidget;

namespace brelux {

class InstantList : public QFrame {
    Q_OBJECT
public:
    // The text of the last entry.
    static inline const QString kMore = QStringLiteral("mais…");

    // The list of the key box `keyBox`, shown under it.
    explicit InstantList(QWidget* keyBox);

    // Shows the parties of the page, in its order, under the key box, and "mais…" after them when
    // more match.
    void showParties(const InstantPage& page);

    // The party entries shown.
    int count() const { return count_; }
    // The current entry: a party's position from 0, count() for "mais…", -1 for none.
    int current() const;
    // Down from none goes to the first entry; Up from the first goes back to none.
    void moveDown();
    void moveUp();
    bool hasMore() const { return more_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A party's entry was clicked (its position from 0), or "mais…".
    void partyClicked(int entry);
    void moreClicked();

private:
    void place();
    void setCurrent(int entry);
    void clicked(int entry);

    QWidget* keyBox_;
    QTreeWidget* entries_;
    int count_ = 0;
    bool more_ = false;
};

}  // namespace brelux
