#pragma once
// A bar of buttons in captioned groups, one under the other. Each item has a caption, a tooltip, a
// picture key and a 32x32 icon; items are addressed by 1-based group and item positions. A click
// on an item reports the bar's element number (its index among the bars of one window) and the
// item's caption.

#include <QHash>
#include <QIcon>
#include <QStyle>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace platform {

// The pictures of one freedesktop icon theme: the folder "icons/<name>" with its "index.theme"
// in the first of the XDG data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS) that has it. A
// picture is the PNG file of that name in the theme's folders of the size asked for (else of the
// nearest larger size, else the nearest smaller), decoded once at the size it is shown (times the
// screen's pixel ratio). Where the theme or the picture is missing, the style's standard icon
// stands in. Inherited themes are not searched.
class IconTheme {
public:
    explicit IconTheme(const QString& name);

    const QString& name() const { return name_; }
    // The theme's index was found.
    bool isAvailable() const { return !root_.isEmpty(); }

    // The picture `iconName`, `size` device-independent pixels square.
    QIcon icon(const QString& iconName, int size, QStyle::StandardPixmap fallback);
    // The file icon() reads for a picture of `pixels` square, or an empty text.
    QString filePath(const QString& iconName, int pixels) const;

private:
    struct Folder {
        QString path;  // relative to the theme's folder
        int pixels;    // Size times Scale
    };
    // The folders that an index lists ("Directories" and "ScaledDirectories" of its "[Icon
    // Theme]" group), with their sizes.
    static std::vector<Folder> readIndex(const QByteArray& index);

    QString name_;
    QString root_;
    std::vector<Folder> folders_;
    QHash<QString, QIcon> decoded_;  // by name and pixels
};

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
