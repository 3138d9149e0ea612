/*
 * Checks ScriptedUiService, which records message boxes and file dialogs and answers them from
 * queued replies, and checks QtUiService's pointer against Qt's override cursor.
 */
#include "tests/support/ui/ScriptedUiService.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ScriptedUiService, RecordsBoxesAndAnswersFromItsScript) {
    // The argument is the program's title, used for any box given an empty title.
    ScriptedUiService ui("QV-K7");
    ui.queueAnswer(BoxAnswer::No);
    // The queued No is consumed by this first box.
    EXPECT_EQ(ui.message("Deseja?", BoxIcon::Question, BoxButtons::YesNo, "Pergunta"),
              BoxAnswer::No);
    // Nothing queued: the default button answers.
    EXPECT_EQ(ui.message("De novo?", BoxIcon::Question, BoxButtons::YesNo, "P", BoxAnswer::No),
              BoxAnswer::No);
    EXPECT_EQ(ui.message("Texto"), BoxAnswer::Ok);
    ASSERT_EQ(ui.boxes().size(), 3u);
    // The stored record holds Yes, not the No that was returned, so this field is not the answer
    // given.
    EXPECT_EQ(ui.boxes()[0], (BoxRecord{"Deseja?", BoxIcon::Question, BoxButtons::YesNo,
                                        BoxAnswer::Yes, "Pergunta"}));
    EXPECT_EQ(ui.boxes()[2].title, "QV-K7");  // an empty title shows the program's
}

TEST(ScriptedUiService, DialogsAnswerQueuedNamesThenCancel) {
    ScriptedUiService ui("QV-K7");
    ui.queueFileName("/tmp/a.log");
    // A queued name is consumed by the next file dialog. With nothing queued, folderName returns
    // empty, as a cancel does.
    EXPECT_EQ(ui.openFileName(nullptr, "Anexar", "/tmp", "*.log"), "/tmp/a.log");
    EXPECT_EQ(ui.folderName(nullptr, "Pasta", "/"), "");
    ASSERT_EQ(ui.dialogs().size(), 2u);
    // Dialogs are recorded in call order, and each record carries its kind.
    EXPECT_EQ(ui.dialogs()[1].kind, "folder");
}

TEST(ScriptedUiService, RecordFileCarriesBoxesToAnotherProcess) {
    QTemporaryDir dir;
    const QString record = dir.filePath("boxes.txt");
    // The second argument names a file into which each box is also written.
    ScriptedUiService ui("QV-K7", record);
    // A CR, a tab and a literal backslash-n check that the file's encoding brings each of them
    // back unchanged.
    ui.message("Linha 1\rLinha\t2\\n", BoxIcon::Stop, BoxButtons::Ok, "VARudaz");
    ui.message("Ação", BoxIcon::Question, BoxButtons::YesNo);
    const auto boxes = ScriptedUiService::readRecordFile(record);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], ui.boxes()[0]);
    EXPECT_EQ(boxes[1], ui.boxes()[1]);
}

TEST(QtUiService, PointerTracksTheOverrideCursor) {
    QtUiService ui("QV-K7");
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
    ui.setPointer(MousePointer::Hourglass);
    EXPECT_EQ(ui.pointer(), MousePointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Hourglass set twice and Default set once must leave no override cursor, so repeated
    // Hourglass calls do not stack overrides that a single Default would fail to remove.
    ui.setPointer(MousePointer::Hourglass);
    ui.setPointer(MousePointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
