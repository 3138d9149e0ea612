/*
 * Tests a bar of captioned button groups whose groups and items are addressed by 1-based position,
 * and a label that emits press, release and click signals. The fixture builds two groups: four
 * themed items in the first and one item without an icon in the second. The tests read items back
 * by position, remove items and close the gaps, and click buttons through QTest while QSignalSpy
 * records itemClicked.
 */
#include "platform/buttonbar/ButtonBar.h"
#include "platform/buttonbar/ClickableLabel.h"
#include "platform/widgets/IconTheme.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Collects a group's captions by walking positions 1 to itemCount, so whole groups can be compared
// after removals.
QStringList captions(const platform::ButtonBar& bar, int group) {
    QStringList out;
    for (int i = 1; i <= bar.itemCount(group); ++i) out << bar.itemCaption(group, i);
    return out;
}

struct Bar : ::testing::Test {
    Bar() {
        bar.addGroup("Módulos I");
        bar.addGroup("Módulos II");
        // Neither this theme nor the icon name exists, so each icon in group 1 comes from the
        // SP_FileIcon fallback passed to icon().
        platform::IconTheme theme("no-such-theme");
        for (const char* c : {"A", "B", "C", "D"})
            bar.addItem(1, c, QString("dica ") + c, QString("k") + c,
                        theme.icon("no-such-icon-anywhere", 32, QStyle::SP_FileIcon));
        bar.addItem(2, "Farmácia", "Controle de Farmácia", "lFarma", QIcon());
    }
    // Built with 1, which is the value element() returns and the first argument of itemClicked.
    platform::ButtonBar bar{1};
};

TEST_F(Bar, GroupsAndItemsByPosition) {
    EXPECT_EQ(bar.element(), 1);
    EXPECT_EQ(bar.groupCount(), 2);
    EXPECT_EQ(bar.groupCaption(2), "Módulos II");
    EXPECT_EQ(captions(bar, 1), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(bar.itemToolTip(1, 3), "dica C");
    EXPECT_EQ(bar.itemKey(2, 1), "lFarma");
    // The size given to the theme lookup in the fixture, 32, is the icon size the item button
    // reports.
    EXPECT_EQ(bar.itemButton(1, 2)->iconSize(), QSize(32, 32));
    // An icon that the theme lacks falls back to the standard one.
    EXPECT_FALSE(bar.itemButton(1, 1)->icon().isNull());
    // Out of range: nothing.
    EXPECT_EQ(bar.itemCaption(1, 5), "");
    // Positions are 1-based, so group 3 and group 0 lie past either end. Asking group 9 for its
    // count gives 0 rather than failing.
    EXPECT_EQ(bar.itemCaption(3, 1), "");
    EXPECT_EQ(bar.itemButton(0, 1), nullptr);
    EXPECT_EQ(bar.itemCount(9), 0);
}

// Removal closes the gap. Taking item 2 from A,B,C,D leaves A,C,D, so D moves to position 3 and
// the second removal at 3 takes D.
TEST_F(Bar, RemovalShiftsTheLaterItemsAndKeepsGroups) {
    ASSERT_TRUE(bar.removeItem(1, 2));
    EXPECT_EQ(captions(bar, 1), QStringList({"A", "C", "D"}));
    ASSERT_TRUE(bar.removeItem(1, 3));
    EXPECT_EQ(captions(bar, 1), QStringList({"A", "C"}));
    // With two items left, position 3 fails, as do position 0 and the absent group 3. The last
    // check shows that these failed removals changed nothing.
    EXPECT_FALSE(bar.removeItem(1, 3));
    EXPECT_FALSE(bar.removeItem(1, 0));
    EXPECT_FALSE(bar.removeItem(3, 1));
    ASSERT_TRUE(bar.removeItem(2, 1));
    EXPECT_EQ(bar.itemCount(2), 0);
    EXPECT_EQ(bar.groupCount(), 2);  // an empty group stays
    EXPECT_EQ(captions(bar, 1), QStringList({"A", "C"}));
}

TEST_F(Bar, ClickReportsElementAndCaption) {
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy spy(&bar, &platform::ButtonBar::itemClicked);
    // After A is removed, position 1 of group 1 holds B, so the caption expected below is B.
    bar.removeItem(1, 1);  // the clicked button is found by its place now
    QTest::mouseClick(bar.itemButton(1, 1), Qt::LeftButton);
    QTest::mouseClick(bar.itemButton(2, 1), Qt::LeftButton);
    // Two clicks give two signals in order: the first carries element 1 and caption B, and the
    // second carries the caption of group 2's only item.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toString(), "B");
    EXPECT_EQ(spy[1][1].toString(), "Farmácia");
}

// A click counts only when the left button is both pressed and released over an enabled label.
TEST(ClickableLabel, ClickIsPressAndReleaseOverTheLabel) {
    platform::ClickableLabel label("Caixa");
    label.resize(80, 20);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    QSignalSpy pressed(&label, &platform::ClickableLabel::pressed);
    QSignalSpy released(&label, &platform::ClickableLabel::released);
    QSignalSpy clicked(&label, &platform::ClickableLabel::clicked);

    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    // Released away from the label: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // The release at x=300 lies past the label's 80-pixel width. Released still fires, but clicked
    // does not.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(clicked.count(), 1);

    // Right button and disabled label: nothing.
    QTest::mouseClick(&label, Qt::RightButton);
    label.setEnabled(false);
    QTest::mouseClick(&label, Qt::LeftButton);
    // The count of presses stays at 2: neither the right-button click nor the click on the
    // disabled label adds one.
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
