/*
 * Shows the page's parties as rows of a tree view in a frameless tool-tip window below the key
 * box, and turns keys and mouse moves into the current entry. showParties fills the rows, then
 * place sizes each column to its text and fits the window to the screen. current and setCurrent
 * treat an entry as current only while it is also selected. The viewport filter swallows presses,
 * so hovering chooses an entry and a left release reports it through clicked, which tells a party
 * from "mais…" by comparing with count().
 */
#include "selector/control/InstantList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brelux {

namespace {

// Column positions in each row; ColumnCount is the number of columns.
enum Column { Name, Alias, Document, City, ColumnCount };

// What a cell of a party's row reads: its text, or nothing for a null or a missing column.
QString text(const platform::db::Recordset& rows, qint32 bookmark, const char* column) {
    // The column is found by a case-insensitive match of its name, so a statement may return its
    // columns in any order and any case.
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (rows.fieldName(i).compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
            // The page's bookmarks count from 1, and the recordset's rows from 0.
            const QVariant value = rows.at(bookmark - 1, i).value();
            return value.isValid() ? value.toString().trimmed() : QString();
        }
    return {};
}

}  // namespace

// The key box is the parent, so the list goes when the key box goes. The window flags keep the
// focus in the key box while the list shows.
InstantList::InstantList(QWidget* keyBox)
    : QFrame(keyBox, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      keyBox_(keyBox),
      entries_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("instantList"));
    // Showing the list does not activate it, so the clerk's typing stays in the key box.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::NoFocus);
    entries_->setObjectName(QStringLiteral("instantEntries"));
    entries_->setFocusPolicy(Qt::NoFocus);
    entries_->setColumnCount(ColumnCount);
    entries_->setHeaderHidden(true);
    entries_->setRootIsDecorated(false);
    entries_->setUniformRowHeights(true);
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No scroll bars: place gives the list one row of height per entry shown.
    entries_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entries_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entries_->setFrameShape(QFrame::NoFrame);
    // Mouse tracking delivers moves with no button held, so the entry under the pointer becomes
    // current as it passes.
    entries_->setMouseTracking(true);
    entries_->header()->setStretchLastSection(false);
    entries_->setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no constraint, the window's size is the one place sets, not the layout's hint.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(entries_);
    // The click is read here: the entries take no part in the view's selection by the mouse.
    entries_->viewport()->installEventFilter(this);
}

void InstantList::showParties(const InstantPage& page) {
    entries_->clear();
    // Positions below count_ are parties; the row at count_ is "mais…" when more_ is set.
    count_ = int(page.entries.size());
    more_ = page.more;
    for (const InstantPage::Entry& entry : page.entries) {
        const platform::db::Recordset& rows = *page.sets[std::size_t(entry.set)];
        const QString city = text(rows, entry.bookmark, "cf_cidade");
        const QString uf = text(rows, entry.bookmark, "cf_uf");
        auto* item = new QTreeWidgetItem(entries_);
        item->setText(Name, text(rows, entry.bookmark, "cf_nome"));
        item->setText(Alias, text(rows, entry.bookmark, "cf_apelido"));
        item->setText(Document, text(rows, entry.bookmark, "cf_docto"));
        // Either part alone still shows with its slash: city "Recife" and no UF reads "Recife/".
        item->setText(City, city.isEmpty() && uf.isEmpty() ? QString() : city + '/' + uf);
    }
    if (more_) {
        auto* item = new QTreeWidgetItem(entries_);
        item->setText(Name, kMore);
        item->setFirstColumnSpanned(true);
        QFont font = item->font(Name);
        font.setItalic(true);
        item->setFont(Name, font);
    }
    // No entry is current after a new page, so Enter stays the key box's own until Up, Down or the
    // pointer chooses one.
    entries_->setCurrentItem(nullptr);
    entries_->clearSelection();
    place();
    if (isVisible()) {
        // Painted now, not at the window system's next update: the clerk sees the answer at once.
        repaint();
    } else {
        show();
    }
    raise();
}

void InstantList::place() {
    // Each column as wide as its widest text, with a gap after it.
    const int gap = fontMetrics().averageCharWidth() * 2;
    // The items are laid out first, so that resizing to contents measures the new texts.
    entries_->doItemsLayout();
    entries_->header()->resizeSections(QHeaderView::ResizeToContents);
    int width = 2 * frameWidth();
    for (int c = 0; c < ColumnCount; ++c) {
        const int content = entries_->header()->sectionSize(c);
        // An empty column keeps width 0 and takes no gap.
        const int section = content > 0 ? content + gap : 0;
        entries_->header()->resizeSection(c, section);
        width += section;
    }
    const int rowsShown = count() + (more_ ? 1 : 0);
    // All rows are the same height (uniform row heights), so row 0's height serves for every row.
    const int height = rowsShown * entries_->sizeHintForRow(0) + 2 * frameWidth();
    width = std::max(width, keyBox_->width());
    // While the list shows it only widens: a window that keeps its size is painted at once.
    if (isVisible()) width = std::max(width, this->width());
    QPoint below = keyBox_->mapToGlobal(QPoint(0, keyBox_->height()));
    if (const QScreen* screen = keyBox_->screen()) {
        const QRect area = screen->availableGeometry();
        width = std::min(width, area.width());
        if (below.x() + width > area.right())
            below.setX(std::max(area.left(), area.right() - width));
        // No room below: above the key box.
        if (below.y() + height > area.bottom())
            below.setY(keyBox_->mapToGlobal(QPoint(0, 0)).y() - height);
    }
    // The last column takes what is left, so that a chosen row is marked across the whole list.
    int sections = 0;
    for (int c = 0; c < ColumnCount; ++c) sections += entries_->header()->sectionSize(c);
    // Example: a frame of 1, sections of 240 and a key box 300 wide give 300 - 2 - 240 = 58 more
    // for City.
    const int spare = width - 2 * frameWidth() - sections;
    if (spare > 0)
        entries_->header()->resizeSection(City, entries_->header()->sectionSize(City) + spare);
    const QRect geometry(below, QSize(width, height));
    if (geometry != this->geometry()) setGeometry(geometry);
}

int InstantList::current() const {
    QTreeWidgetItem* item = entries_->currentItem();
    // An item that is current but not selected counts as none (-1).
    return item && item->isSelected() ? entries_->indexOfTopLevelItem(item) : -1;
}

void InstantList::setCurrent(int entry) {
    if (entry < 0) {
        entries_->setCurrentItem(nullptr);
        entries_->clearSelection();
        return;
    }
    QTreeWidgetItem* item = entries_->topLevelItem(entry);
    entries_->setCurrentItem(item);
    item->setSelected(true);
}

void InstantList::moveDown() {
    // The last item is "mais…" when there are more, so Down can reach it and then stays there.
    const int last = entries_->topLevelItemCount() - 1;
    setCurrent(std::min(current() + 1, last));
}

void InstantList::moveUp() {
    // Up from 0 gives -1, and setCurrent clears the choice for any value below 0.
    setCurrent(current() - 1);
}

bool InstantList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != entries_->viewport()) return QFrame::eventFilter(watched, event);
    switch (event->type()) {
        // Presses are swallowed, so the view never changes the selection by itself; only the
        // release chooses.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = entries_->indexAt(mouse->position().toPoint());
            if (index.isValid()) setCurrent(index.row());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = entries_->indexAt(mouse->position().toPoint());
            // A release on no row, or with another button, does nothing.
            if (mouse->button() == Qt::LeftButton && index.isValid()) clicked(index.row());
            return true;
        }
        default:
            return QFrame::eventFilter(watched, event);
    }
}

void InstantList::clicked(int entry) {
    if (entry < count())
        emit partyClicked(entry);
    else
        emit moreClicked();
}

}  // namespace brelux
