/*
 * Finds PNG pictures in a freedesktop icon theme and builds the grouped button bar. IconTheme
 * parses the theme's index once, at construction, into folders with pixel sizes; filePath() ranks
 * those folders against a requested size; icon() decodes the chosen file at that size, falls back
 * to a style icon, and caches the result by name and size. ButtonBar stacks, for each group, a
 * header label and a body widget with a grid above a trailing stretch, and relayout() re-places a
 * group's buttons whenever its items or the column count change.
 */
#include "platform/widgets/ButtonBar.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace platform {

// One pass collects the folder names listed in the [Icon Theme] group and the Size and Scale of
// every other group; a second pass keeps the listed folders that have a positive Size, in listed
// order.
std::vector<IconTheme::Folder> IconTheme::readIndex(const QByteArray& index) {
    QList<QByteArray> listed;
    QHash<QByteArray, std::pair<int, int>> sizes;  // folder -> Size, Scale
    QByteArray group;
    for (QByteArray line : index.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (group == "Icon Theme") {
            // Both keys may appear and their comma-separated entries go into one list, so a folder
            // named in both is kept twice.
            if (key == "Directories" || key == "ScaledDirectories") listed += value.split(',');
        } else if (key == "Size") {
            sizes[group].first = value.toInt();
        } else if (key == "Scale") {
            sizes[group].second = value.toInt();
        }
    }
    std::vector<Folder> folders;
    for (const QByteArray& folder : listed) {
        const auto found = sizes.constFind(folder.trimmed());
        // A folder without a group of its own, or without a positive Size, is dropped; a missing
        // or zero Scale counts as 1, so Size 24 with Scale 2 gives 48 pixels.
        if (found == sizes.cend() || found->first <= 0) continue;
        folders.push_back(
            {QString::fromUtf8(folder.trimmed()), found->first * qMax(1, found->second)});
    }
    return folders;
}

IconTheme::IconTheme(const QString& name) : name_(name) {
    // An empty name, or one holding "/", leaves the theme unavailable, so the lookup stays inside
    // icons/.
    if (name.isEmpty() || name.contains(QChar('/'))) return;
    const QString index = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("icons/%1/index.theme").arg(name));
    QFile file(index);
    if (index.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    // root_ is set only once the index has opened, and isAvailable() tests exactly that.
    root_ = QFileInfo(index).absolutePath() + QChar('/');
    folders_ = readIndex(file.readAll());
}

QString IconTheme::filePath(const QString& iconName, int pixels) const {
    // A name, never a path out of the theme's folders.
    if (iconName.isEmpty() || iconName.contains(QChar('/'))) return {};
    // The exact size first, then larger sizes from the nearest up, then smaller ones.
    std::vector<const Folder*> order;
    for (const Folder& folder : folders_) order.push_back(&folder);
    // Exact size ranks (0,0); a larger size ranks (1, size), so the nearest larger comes first; a
    // smaller size ranks (2, -size), so the nearest smaller comes first. Asked for 24 among 16,
    // 22, 32 and 48, the order is 32, 48, 22, 16.
    const auto rank = [pixels](const Folder* f) {
        if (f->pixels == pixels) return std::pair(0, 0);
        return f->pixels > pixels ? std::pair(1, f->pixels) : std::pair(2, -f->pixels);
    };
    // Stable, so folders of equal size keep the index's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](const Folder* a, const Folder* b) { return rank(a) < rank(b); });
    const QString file = iconName + QStringLiteral(".png");
    for (const Folder* folder : order) {
        const QString path = root_ + folder->path + QChar('/') + file;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QIcon IconTheme::icon(const QString& iconName, int size, QStyle::StandardPixmap fallback) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    // Rounded up to whole device pixels: 22 at a ratio of 1.25 is 27.5, read as 28.
    const int pixels = qCeil(size * ratio);
    const QString key = iconName + QChar('@') + QString::number(pixels);
    // The key holds device pixels, so a changed pixel ratio decodes anew; a fallback icon is
    // cached too.
    if (const auto found = decoded_.constFind(key); found != decoded_.cend()) return *found;

    QIcon icon;
    if (const QString file = filePath(iconName, pixels); !file.isEmpty()) {
        // The format is named and not guessed: guessing loads every image plugin.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        // Scaled to the exact square only when the file's own size differs, so a 32-pixel file can
        // serve a 28-pixel request.
        if (reader.size() != QSize(pixels, pixels)) reader.setScaledSize(QSize(pixels, pixels));
        QPixmap pixmap = QPixmap::fromImage(reader.read());
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(ratio);
            icon = QIcon(pixmap);
        }
    }
    if (icon.isNull()) icon = QApplication::style()->standardIcon(fallback);
    decoded_.insert(key, icon);
    return icon;
}

// The outer layout starts with only a stretch; groups are inserted before it, so they stay packed
// at the top.
ButtonBar::ButtonBar(int element, QWidget* parent) : QWidget(parent), element_(element) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    layout_->addStretch(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ButtonBar::setColumns(int columns) {
    // Values below 1 become 1, so relayout() never divides by zero.
    columns_ = qMax(1, columns);
    for (Group& group : groups_) relayout(group);
}

int ButtonBar::addGroup(const QString& caption) {
    Group group;
    group.header = new QLabel(caption, this);
    group.header->setAlignment(Qt::AlignCenter);
    group.header->setFrameShape(QFrame::Panel);
    group.header->setFrameShadow(QFrame::Raised);
    group.header->setAutoFillBackground(true);
    group.header->setBackgroundRole(QPalette::Button);
    group.header->setMargin(3);
    QFont bold = group.header->font();
    bold.setBold(true);
    group.header->setFont(bold);
    group.body = new QWidget(this);
    group.grid = new QGridLayout(group.body);
    group.grid->setContentsMargins(0, 2, 0, 2);
    group.grid->setSpacing(2);
    // Before the trailing stretch.
    layout_->insertWidget(layout_->count() - 1, group.header);
    layout_->insertWidget(layout_->count() - 1, group.body);
    groups_.push_back(std::move(group));
    return groupCount();
}

int ButtonBar::addItem(int group, const QString& caption, const QString& toolTip,
                       const QString& key, const QIcon& icon) {
    // An unknown group adds nothing and returns 0, which is never a valid position.
    if (group < 1 || group > groupCount()) return 0;
    Group& g = groups_[size_t(group - 1)];
    auto* button = new QToolButton(g.body);
    button->setText(caption);
    button->setToolTip(toolTip);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(button, &QToolButton::clicked, this,
            [this, button] { emit itemClicked(element_, button->text()); });
    g.items.push_back({caption, key, button});
    relayout(g);
    return int(g.items.size());
}

bool ButtonBar::removeItem(int group, int item) {
    if (this->item(group, item) == nullptr) return false;
    Group& g = groups_[size_t(group - 1)];
    const auto at = g.items.begin() + (item - 1);
    delete at->button;
    g.items.erase(at);
    // The remaining buttons are placed again by index, so the gap left by the deleted button
    // closes.
    relayout(g);
    return true;
}

void ButtonBar::relayout(Group& group) {
    // Every button is taken out first and re-added by its index in the vector: with 2 columns,
    // index 3 goes to row 1, column 1.
    for (const Item& item : group.items) group.grid->removeWidget(item.button);
    for (size_t i = 0; i < group.items.size(); ++i)
        group.grid->addWidget(group.items[i].button, int(i) / columns_, int(i) % columns_);
}

const ButtonBar::Item* ButtonBar::item(int group, int item) const {
    if (group < 1 || group > groupCount()) return nullptr;
    const Group& g = groups_[size_t(group - 1)];
    if (item < 1 || item > int(g.items.size())) return nullptr;
    return &g.items[size_t(item - 1)];
}

QString ButtonBar::groupCaption(int group) const {
    if (group < 1 || group > groupCount()) return {};
    return groups_[size_t(group - 1)].header->text();
}

int ButtonBar::itemCount(int group) const {
    if (group < 1 || group > groupCount()) return 0;
    return int(groups_[size_t(group - 1)].items.size());
}

QString ButtonBar::itemCaption(int group, int item) const {
    const Item* it = this->item(group, item);
    return it ? it->caption : QString();
}

QString ButtonBar::itemToolTip(int group, int item) const {
    const Item* it = this->item(group, item);
    // The tooltip is stored only on the button, so it is read back from there.
    return it ? it->button->toolTip() : QString();
}

QString ButtonBar::itemKey(int group, int item) const {
    const Item* it = this->item(group, item);
    return it ? it->key : QString();
}

QToolButton* ButtonBar::itemButton(int group, int item) const {
    const Item* it = this->item(group, item);
    return it ? it->button : nullptr;
}

}  // namespace platform
