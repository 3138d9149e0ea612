/*
 * A vertical bar of captioned groups, each a grid of tool buttons, where groups and items are
 * addressed by 1-based numbers. relayout places a group's buttons row by row across columns_
 * columns, and every change to items or columns calls it. A click emits itemClicked with the bar's
 * element number and the button's caption.
 */
#include "platform/buttonbar/ButtonBar.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

ButtonBar::ButtonBar(int element, QWidget* parent) : QWidget(parent), element_(element) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    layout_->addStretch(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ButtonBar::setColumns(int columns) {
    // At least one column, so 0 becomes 1 and relayout never divides by zero.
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
    // The new group's 1-based number.
    return groupCount();
}

int ButtonBar::addItem(int group, const QString& caption, const QString& toolTip,
                       const QString& key, const QIcon& icon) {
    // An out-of-range group creates no button and returns 0.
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
    // The new item's 1-based number.
    return int(g.items.size());
}

bool ButtonBar::removeItem(int group, int item) {
    // item() checks both numbers, so the index below is in range.
    if (this->item(group, item) == nullptr) return false;
    Group& g = groups_[size_t(group - 1)];
    // Items after the removed one move down by one number.
    const auto at = g.items.begin() + (item - 1);
    delete at->button;
    g.items.erase(at);
    relayout(g);
    return true;
}

void ButtonBar::relayout(Group& group) {
    // Buttons are taken out and put back in order: with 3 columns, index 4 goes to row 1, column
    // 1.
    for (const Item& item : group.items) group.grid->removeWidget(item.button);
    for (size_t i = 0; i < group.items.size(); ++i)
        group.grid->addWidget(group.items[i].button, int(i) / columns_, int(i) % columns_);
}

const ButtonBar::Item* ButtonBar::item(int group, int item) const {
    // Null for any out-of-range group or item; the accessors below rely on this.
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
    // The tooltip is read from the button; the caption and key come from the stored item.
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
