// The results window over a real record set of an SQLite file: what it shows, and the pick by
// Enter, double click and the close command.

#include "common/WindowPlacement.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/settings/SettingsStore.h"
#include "selector/shared/SharedState_p.h"
#include "selector/windows/FrmBusca.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using platform::MousePointer;
using platform::db::Recordset;

namespace {

// The data fields the search gives the grid's columns 1 to 8.
const QStringList kCampos{"cf_docto",  "cf_nome",   "cf_codigo", "cf_ender",
                          "cf_bairro", "cf_cidade", "cf_uf",     "cf_apelido"};

// The screen of that name, from the test's screens (tests/selector/windows/screens.json, which
// ctest hands the program).
QScreen* screenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name)) return screen;
    return nullptr;
}

// A cell draws its text inside a focus margin and a pixel on each side of its text rectangle,
// eliding what does not fit.
bool cellShowsWhole(const QTableView& grid, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.rect = grid.visualRect(index);
    option.font = grid.font();
    option.text = index.data().toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    const QRect text = grid.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &grid);
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(option.text)) <=
           text.width() - 2 * margin;
}

#define REQUIRE_TEST_SCREENS()                                                         \
    if (!screenNamed("wide") || !screenNamed("narrow"))                                \
    GTEST_SKIP() << "needs the screens of tests/selector/windows/screens.json, which " \
                    "ctest gives the program"

QString rememberedFile() {
    return platform::SettingsStore().filePath(QStringLiteral("Brelux"));
}

class ResultsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(rememberedFile());
        brelux::resetShared();
        brelux::setUi(&ui);
        const QString file = dir.filePath(QStringLiteral("partes.sqlite"));
        QFile(file).open(QIODevice::WriteOnly);
        cn.open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        // Column names in any letter case: the data fields find them all the same.
        cn.execute(QStringLiteral(
            "create table clifor (CF_CODIGO varchar(10), cf_nome varchar(60), cf_Apelido "
            "varchar(40), cf_docto varchar(18), cf_fone varchar(16), cf_ender varchar(60), "
            "cf_bairro varchar(40), cf_cidade varchar(40), cf_uf char(2), cf_desabilitado "
            "char(1))"));
        const QString insert =
            QStringLiteral("insert into clifor values (?, ?, ?, ?, '', ?, ?, ?, ?, 'N')");
        cn.execute(insert, {"0001", "ANA SOUZA", "ANA", "123.456.789-09", "RUA A, 1", "CENTRO",
                            "SÃO PAULO", "SP"});
        cn.execute(insert, {"0002", "BRUNO LIMA", QVariant(), "11.222.333/0001-81", "RUA B, 2",
                            "LAPA", "RIO DE JANEIRO", "RJ"});
        cn.execute(insert, {"0003", "CARLA DIAS", "CARLINHA", "", "RUA C, 3", "SAVASSI",
                            "BELO HORIZONTE", "MG"});
        cn.execute(insert,
                   {"0004", "DANIEL REIS", "DANI", "", "RUA D, 4", "BATEL", "CURITIBA", "PR"});
        cn.execute(insert, {"0005", "EVA MOURA", "EVA", "", "RUA E, 5", "CENTRO", "NATAL", "RN"});
        cn.execute(insert, {"0006", "MARIA APARECIDA DA CONCEIÇÃO GUIMARÃES DE MEDEIROS",
                            "COMERCIAL GUIMARÃES DE PEÇAS", "12.ABC.345/01DE-35",
                            "AV. PRESIDENTE JUSCELINO KUBITSCHEK 1909", "JARDIM DAS OLIVEIRAS",
                            "SÃO JOSÉ DO VALE DO RIO PRETO", "RJ"});
        registros.open(QStringLiteral("select * from clifor order by cf_codigo"), cn,
                       platform::db::CursorType::Static, platform::db::LockType::ReadOnly);
        registros.moveFirst();
    }
    void TearDown() override { brelux::setUi(nullptr); }

    // The window shown and active, as the search shows it; on the given screen when there is one.
    std::unique_ptr<brelux::FrmBusca> shown(QScreen* screen = nullptr) {
        auto window = std::make_unique<brelux::FrmBusca>(registros, kCampos);
        if (screen) window->move(screen->geometry().topLeft());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    QString cell(const brelux::FrmBusca& window, int row, int visualColumn) {
        const QTableView* grid = window.grdBusca;
        return grid->model()
            ->index(row, grid->horizontalHeader()->logicalIndex(visualColumn))
            .data()
            .toString();
    }

    QTemporaryDir dir;
    platform::ScriptedUiService ui{QStringLiteral("Anfitrião")};
    platform::db::Connection cn;
    Recordset registros;
};

TEST_F(ResultsWindow, ShowsEveryMatchInTheColumnsOfTheGrid) {
    auto window = shown();
    QTableView* grid = window->grdBusca;
    EXPECT_EQ(window->windowTitle(), "Pesquisa");
    EXPECT_EQ(grid->toolTip(), "selecione o cliente procurado");
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_TRUE(grid->alternatingRowColors());
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(224, 224, 224));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    ASSERT_EQ(grid->model()->rowCount(), 6);
    QStringList captions, keys;
    for (int visual = 0; visual < 8; ++visual) {
        const int logical = grid->horizontalHeader()->logicalIndex(visual);
        captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
        keys << brelux::resultsColumns()[logical].key;
    }
    EXPECT_EQ(captions, (QStringList{"Código", "Nome", "Fantasia", "Documento", "Endereço",
                                     "Bairro", "Cidade", "UF"}));
    EXPECT_EQ(keys, (QStringList{"Codigo", "NOME", "apelido", "DOCTO", "endereco", "Bairro",
                                 "EMP_CIDADE", "UF"}));
    const QStringList second{"0002", "BRUNO LIMA",     "",  "11.222.333/0001-81", "RUA B, 2",
                             "LAPA", "RIO DE JANEIRO", "RJ"};
    for (int visual = 0; visual < 8; ++visual)
        EXPECT_EQ(cell(*window, 1, visual), second[visual]) << visual;
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);

    // Every column at least its designed width (in units of 15 twips).
    const QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < 8; ++column)
        EXPECT_GE(header->sectionSize(column),
                  common::twipsToPixels(*window, brelux::resultsColumns()[column].width * 15))
            << column;
    // The grid fits inside the window, with its margin.
    EXPECT_TRUE(window->rect().contains(grid->geometry()));
    EXPECT_NEAR(common::pixelsToTwips(*window, grid->x()), 120, 15);
}

// Enter, a double click and the close command each close the window with the current row's
// bookmark in MarcadorEscolhido, and the default pointer.
TEST_F(ResultsWindow, ClosingAnyWayPicksTheCurrentRow) {
    const struct {
        const char* how;
        std::function<void(brelux::FrmBusca&)> act;
        qint32 bookmark;
    } cases[] = {
        {"Enter on the first row",
         [](brelux::FrmBusca& j) { QTest::keyClick(j.grdBusca, Qt::Key_Return); }, 1},
        {"keypad Enter after two rows down",
         [](brelux::FrmBusca& j) {
             QTest::keyClick(j.grdBusca, Qt::Key_Down);
             QTest::keyClick(j.grdBusca, Qt::Key_Down);
             QTest::keyClick(j.grdBusca, Qt::Key_Enter, Qt::KeypadModifier);
         },
         3},
        {"double click on the third row",
         [](brelux::FrmBusca& j) {
             const QRect third = j.grdBusca->visualRect(j.grdBusca->model()->index(2, 1));
             // As the system delivers a double click: a click, then the second press.
             QTest::mouseClick(j.grdBusca->viewport(), Qt::LeftButton, {}, third.center());
             QTest::mouseDClick(j.grdBusca->viewport(), Qt::LeftButton, {}, third.center());
         },
         3},
        {"close command on the fourth row",
         [](brelux::FrmBusca& j) {
             for (int i = 0; i < 3; ++i) QTest::keyClick(j.grdBusca, Qt::Key_Down);
             j.close();
         },
         4},
    };
    for (const auto& c : cases) {
        brelux::resetShared();
        registros.moveFirst();
        auto window = shown();
        ui.setPointer(MousePointer::Hourglass);
        c.act(*window);
        EXPECT_FALSE(window->isVisible()) << c.how;
        EXPECT_EQ(brelux::shared().MarcadorEscolhido, c.bookmark) << c.how;
        EXPECT_EQ(ui.pointer(), MousePointer::Default) << c.how;
        // The bookmark moves the record set to the picked row.
        registros.setBookmark(brelux::shared().MarcadorEscolhido);
        EXPECT_EQ(registros.field("cf_codigo").text(),
                  QStringLiteral("%1").arg(c.bookmark, 4, 10, QChar('0')))
            << c.how;
    }
}

TEST_F(ResultsWindow, TypingNeitherClosesNorEditsButFindsTheRow) {
    auto window = shown();
    QTableView* grid = window->grdBusca;
    QTest::keyClicks(grid, "0004");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);  // no editor took it
    EXPECT_EQ(grid->currentIndex().row(), 3);      // the typed code, in the Código column
    QTest::keyClicks(grid, "xyz ");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);  // no editor took it
    EXPECT_EQ(cell(*window, 3, 1), "DANIEL REIS");
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 4);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ResultsWindow, OpensModallyAtTheRecordSetsRowAndSitsRaisedAboveTheMiddle) {
    registros.moveNext();  // the window starts at the record set's current row
    QRect frame, screen;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<brelux::FrmBusca*>(QApplication::activeModalWidget());
        if (!window || !QTest::qWaitForWindowActive(window)) return;
        modal = true;
        frame = window->frameGeometry();
        screen = window->screen()->geometry();
        QTest::keyClick(window->grdBusca, Qt::Key_Down);
        QTest::keyClick(window->grdBusca, Qt::Key_Return);
    });
    brelux::showResults(registros, kCampos, nullptr);
    ASSERT_TRUE(modal);
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 3);
    QWidget probe;
    EXPECT_GE(common::pixelsToTwips(probe, frame.width()), 7815 - 15);
    EXPECT_NEAR(common::pixelsToTwips(probe, frame.height()), 4020, 15);
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 2);
    EXPECT_NEAR(frame.top() - screen.top(),
                (screen.height() - frame.height()) / 2 - common::twipsToPixels(probe, 1000), 2);
}

// With nothing remembered the window opens wide enough for every column to show its values whole,
// the longest name and the CNPJ with letters among them, where the screen allows; on a narrower
// screen as wide as the screen, the grid then scrolling across. The designed size is the least.
TEST_F(ResultsWindow, OpensWideEnoughForEveryColumnWhereTheScreenAllows) {
    REQUIRE_TEST_SCREENS();
    for (const char* name : {"wide", "narrow"}) {
        SCOPED_TRACE(name);
        QFile::remove(rememberedFile());
        QScreen* screen = screenNamed(name);
        auto window = shown(screen);
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_GE(common::pixelsToTwips(*window, frame.width()), 7815 - 15);
        EXPECT_NEAR(common::pixelsToTwips(*window, frame.height()), 4020, 15);
        const QTableView* grid = window->grdBusca;
        if (screen == screenNamed("narrow")) {
            EXPECT_EQ(frame.width(), area.width());
            EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
            continue;
        }
        EXPECT_LT(frame.width(), area.width());
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);  // all eight in view
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            for (int column = 0; column < 8; ++column) {
                const QModelIndex index = grid->model()->index(row, column);
                EXPECT_TRUE(cellShowsWhole(*grid, index))
                    << index.data().toString().toStdString() << " in " << grid->columnWidth(column)
                    << " px";
            }
    }
}

// The user's last size, place and column widths come back at the next search, from the settings
// store; until the user sets a column's width, the columns fit the matches of each search.
TEST_F(ResultsWindow, RemembersSizePlaceAndColumnWidths) {
    REQUIRE_TEST_SCREENS();
    QScreen* wide = screenNamed("wide");
    const QPoint place = wide->availableGeometry().topLeft() + QPoint(40, 50);
    auto window = shown(wide);
    window->move(place);
    window->resize(900, 420);
    QTest::keyClick(window->grdBusca, Qt::Key_Return);
    const QByteArray file = testing_support::readBytes(rememberedFile());
    EXPECT_TRUE(file.contains("Width=900")) << file.constData();
    EXPECT_FALSE(file.contains("ColumnWidths")) << file.constData();

    window = shown(wide);
    EXPECT_EQ(window->pos(), place);
    EXPECT_EQ(window->size(), QSize(900, 420));
    QHeaderView* header = window->grdBusca->horizontalHeader();
    header->resizeSection(1, 400);  // Nome, as the user drags its edge
    std::vector<int> widths;
    for (int visual = 0; visual < 8; ++visual)
        widths.push_back(header->sectionSize(header->logicalIndex(visual)));
    window->close();

    window = shown(wide);
    header = window->grdBusca->horizontalHeader();
    for (int visual = 0; visual < 8; ++visual)
        EXPECT_EQ(header->sectionSize(header->logicalIndex(visual)), widths[visual]) << visual;
    EXPECT_EQ(window->pos(), place);
    EXPECT_EQ(window->size(), QSize(900, 420));
    EXPECT_TRUE(testing_support::readBytes(rememberedFile()).contains("ColumnWidths="));
}

// What is remembered is kept on a screen, inside the screen that shows its place (or the window's
// own), and never below the designed size.
TEST_F(ResultsWindow, RememberedPlacesAndSizesStayOnTheScreen) {
    REQUIRE_TEST_SCREENS();
    QScreen* wide = screenNamed("wide");
    const QRect area = wide->availableGeometry();
    const QRect other = screenNamed("narrow")->availableGeometry();
    QWidget probe;
    const QSize least(common::twipsToPixels(probe, 7815), common::twipsToPixels(probe, 4020));
    // The frame's place and size expected, given the frame's thickness (the remembered size is the
    // inner one).
    using Expected = std::function<QRect(QSize frame)>;
    const auto inner = [](QPoint place, QSize size) {
        return [=](QSize frame) { return QRect(place, size + frame); };
    };
    const struct {
        const char* what;
        QRect remembered;  // the frame's place, the inner size
        Expected expected;
    } cases[] = {
        {"as left", QRect(30, 40, 700, 300), inner({30, 40}, {700, 300})},
        {"too small", QRect(30, 40, 100, 50), [&](QSize) { return QRect(QPoint(30, 40), least); }},
        {"on the other screen", QRect(other.left() + 10, 20, 700, 300),
         inner({other.left() + 10, 20}, {700, 300})},
        {"off every screen", QRect(-5000, 90000, 700, 300),
         [&](QSize frame) {
             return QRect(QPoint(area.left(), area.bottom() + 1 - 300 - frame.height()),
                          QSize(700, 300) + frame);
         }},
        {"past the other screen's edge", QRect(other.right() - 100, 40, 700, 300),
         [&](QSize frame) {
             return QRect(QPoint(other.right() + 1 - 700 - frame.width(), 40),
                          QSize(700, 300) + frame);
         }},
        {"larger than the screen", QRect(0, 0, 99999, 99999), [&](QSize) { return area; }},
    };
    for (const auto& c : cases) {
        testing_support::writeBytes(rememberedFile(),
                                    QStringLiteral("[ResultsWindow]\nLeft=%1\nTop=%2\n"
                                                   "Width=%3\nHeight=%4\n")
                                        .arg(c.remembered.x())
                                        .arg(c.remembered.y())
                                        .arg(c.remembered.width())
                                        .arg(c.remembered.height())
                                        .toUtf8());
        auto window = shown(wide);
        const QSize frame = window->frameGeometry().size() - window->size();
        EXPECT_EQ(window->frameGeometry(), c.expected(frame)) << c.what;
    }
}

TEST_F(ResultsWindow, ADataFieldThatNamesNoColumnFailsBeforeShowing) {
    QStringList campos = kCampos;
    campos[7] = QStringLiteral("cf_fantasia");
    try {
        brelux::showResults(registros, campos, nullptr);
        FAIL() << "no failure";
    } catch (const platform::db::Error& e) {
        EXPECT_EQ(e.number(), platform::db::errors::NoSuchField);
        EXPECT_TRUE(e.description().contains("cf_fantasia"));
    }
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 0);
}

}  // namespace
