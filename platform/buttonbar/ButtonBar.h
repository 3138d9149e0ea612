#pragma once
// A bar of buttons in captioned groups, one under the other. Each item has a caption, a tooltip, a
// picture key and a 32x32 icon; items are addressed by 1-based group and item positions. A click
// on an item reports the bar's element number (its index among the bars of one window) and the
// item's caption.

#include <QIcon>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace platform {

class ButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit ButtonBar(int element, QWidget* parent = nullptr);

    int element() const { return element_; }
    // Items per row in each group (1 by default).
    void setColumns(int columns);

    // Appends a group and returns its position (from 1).
    int addGroup(const QString& caption);
    // Appends an item to the group at `group` (from 1) and returns its position in the group.
    int addItem(int group, const QString& caption, const QString& toolTip, const QString& key,
                const QIcon& icon);
    // Removes the item at `item` of the group at `group` (both from 1); the items after it move up
    // one place. Returns false, changing nothing, when there is no such item.
    bool removeItem(int group, int item);

    int groupCount() const { return int(groups_.size()); }
    QString groupCaption(int group) const;
    // 0 for a group that does not exist.
    int itemCount(int group) const;
    QString itemCaption(int group, int item) const;
    QString itemToolTip(int group, int item) const;
    QString itemKey(int group, int item) const;
    // The item's button (for keyboard focus and tests); nullptr when there is no such item.
    QToolButton* itemButton(int group, int item) const;

signals:
    void itemClicked(int element, const QString& caption);

private:
    struct Item {
        QString caption;
        QString key;
        QToolButton* button = nullptr;
    };
    struct Group {
        QLabel* header = nullptr;
        QWidget* body = nullptr;
        QGridLayout* grid = nullptr;
        std::vector<Item> items;
    };

    const Item* item(int group, int item) const;
    void relayout(Group& group);

    int element_;
    int columns_ = 1;
    QVBoxLayout* layout_ = nullptr;
    std::vector<Group> groups_;
};

}  // namespace platform
