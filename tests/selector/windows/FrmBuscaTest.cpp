// The results window over a real record set of an SQLite file: what it shows, and the pick by
// Enter, double click and the close command.

#include "common/WindowPlacement.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "selector/shared/SharedState_p.h"
#include "selector/windows/FrmBusca.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using platform::MousePointer;
using platform::db::Recordset;

namespace {

// The data fields the search gives the grid's columns 1 to 8.
const QStringList kCampos{"cf_docto",  "cf_nome",   "cf_codigo", "cf_ender",
                          "cf_bairro", "cf_cidade", "cf_uf",     "cf_apelido"};

class ResultsWindow : public ::testing::Test {
protected:
    void SetUp() override {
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
        registros.open(QStringLiteral("select * from clifor order by cf_codigo"), cn,
                       platform::db::CursorType::Static, platform::db::LockType::ReadOnly);
        registros.moveFirst();
    }
    void TearDown() override { brelux::setUi(nullptr); }

    // The window shown and active, as the search shows it.
    std::unique_ptr<brelux::FrmBusca> shown() {
        auto janela = std::make_unique<brelux::FrmBusca>(registros, kCampos);
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela;
    }

    QString cell(const brelux::FrmBusca& janela, int row, int visualColumn) {
        const QTableView* grid = janela.grdBusca;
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
    auto janela = shown();
    QTableView* grid = janela->grdBusca;
    EXPECT_EQ(janela->windowTitle(), "Pesquisa");
    EXPECT_EQ(grid->toolTip(), "selecione o cliente procurado");
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_TRUE(grid->alternatingRowColors());
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(224, 224, 224));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    ASSERT_EQ(grid->model()->rowCount(), 5);
    QStringList captions, keys;
    for (int visual = 0; visual < 8; ++visual) {
        const int logical = grid->horizontalHeader()->logicalIndex(visual);
        captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
        keys << brelux::colunasBusca()[logical].key;
    }
    EXPECT_EQ(captions, (QStringList{"Código", "Nome", "Fantasia", "Documento", "Endereço",
                                     "Bairro", "Cidade", "UF"}));
    EXPECT_EQ(keys, (QStringList{"Codigo", "NOME", "apelido", "DOCTO", "endereco", "Bairro",
                                 "EMP_CIDADE", "UF"}));
    const QStringList second{"0002", "BRUNO LIMA",     "",  "11.222.333/0001-81", "RUA B, 2",
                             "LAPA", "RIO DE JANEIRO", "RJ"};
    for (int visual = 0; visual < 8; ++visual)
        EXPECT_EQ(cell(*janela, 1, visual), second[visual]) << visual;
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);

    // The widths keep their proportions: Nome (267) four times Código (67), near enough.
    const QHeaderView* header = grid->horizontalHeader();
    EXPECT_NEAR(double(header->sectionSize(1)) / header->sectionSize(2), 267.0 / 67.0, 0.1);
    // The grid fits inside the window, with its margin.
    EXPECT_TRUE(janela->rect().contains(grid->geometry()));
    EXPECT_NEAR(common::pixelsToTwips(*janela, grid->x()), 120, 15);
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
        auto janela = shown();
        ui.setPointer(MousePointer::Hourglass);
        c.act(*janela);
        EXPECT_FALSE(janela->isVisible()) << c.how;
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
    auto janela = shown();
    QTableView* grid = janela->grdBusca;
    QTest::keyClicks(grid, "0004");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);  // no editor took it
    EXPECT_EQ(grid->currentIndex().row(), 3);      // the typed code, in the Código column
    QTest::keyClicks(grid, "xyz ");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);  // no editor took it
    EXPECT_EQ(cell(*janela, 3, 1), "DANIEL REIS");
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
        auto* janela = qobject_cast<brelux::FrmBusca*>(QApplication::activeModalWidget());
        if (!janela || !QTest::qWaitForWindowActive(janela)) return;
        modal = true;
        frame = janela->frameGeometry();
        screen = janela->screen()->geometry();
        QTest::keyClick(janela->grdBusca, Qt::Key_Down);
        QTest::keyClick(janela->grdBusca, Qt::Key_Return);
    });
    brelux::mostraBusca(registros, kCampos, nullptr);
    ASSERT_TRUE(modal);
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 3);
    QWidget probe;
    EXPECT_NEAR(common::pixelsToTwips(probe, frame.width()), 7815, 15);
    EXPECT_NEAR(common::pixelsToTwips(probe, frame.height()), 4020, 15);
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 2);
    EXPECT_NEAR(frame.top() - screen.top(),
                (screen.height() - frame.height()) / 2 - common::twipsToPixels(probe, 1000), 2);
}

TEST_F(ResultsWindow, ADataFieldThatNamesNoColumnFailsBeforeShowing) {
    QStringList campos = kCampos;
    campos[7] = QStringLiteral("cf_fantasia");
    try {
        brelux::mostraBusca(registros, campos, nullptr);
        FAIL() << "no failure";
    } catch (const platform::db::Error& e) {
        EXPECT_EQ(e.number(), platform::db::errors::NoSuchField);
        EXPECT_TRUE(e.description().contains("cf_fantasia"));
    }
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 0);
}

}  // namespace
