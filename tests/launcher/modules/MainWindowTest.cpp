/*
 * Tests drive qv::frmMain2 through a LauncherTestContext whose fake UI records message boxes,
 * whose starter records the paths it was asked to run and whose settings store can be read back.
 * Program files are written where qv::programPath puts them, so the window offers the matching
 * items; the window is then loaded, shown offscreen and clicked through its button bars and
 * financial panel. Checks cover which items appear, which program starts, when the window
 * minimises, how the "tprincipal" running marker is ordered against the first paint, clicks and
 * closing, the clearing of the sign-in on every way out, and the refusal of a second instance.
 */
#include "launcher/core/Keys.h"
#include "launcher/modules/DialogOpeners.h"
#include "launcher/modules/frmMain2.h"
#include "platform/buttonbar/ButtonBar.h"
#include "platform/buttonbar/ClickableLabel.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

namespace published = qv::published;
using platform::BoxIcon;
using platform::BoxRecord;

QStringList captions(const platform::ButtonBar& bar, int group) {
    QStringList out;
    // ButtonBar numbers items from 1, so the loop runs from 1 up to and including itemCount.
    for (int i = 1; i <= bar.itemCount(group); ++i) out << bar.itemCaption(group, i);
    return out;
}

// Installs the program files of every module except those named (real files, executable).
void installPrograms(const qv::AppContext& ctx, const std::set<QString>& missing = {}) {
    for (const qv::MenuEntry& module : qv::kMenu) {
        // Entries that are not modules have no program file and are skipped, as is every module
        // whose file name is in missing.
        if (!module.isModule() || missing.count(module.programFile.toString())) continue;
        const QString path = qv::programPath(ctx, module);
        testing_support::writeBytes(path, "#!/bin/sh\n");
        // The execute bit matters only to a real starter; the test at the "Vendas" item shows that
        // a file without it is still offered.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
}

// The window, loaded as the only instance and shown offscreen.
std::unique_ptr<qv::frmMain2> openWindow(qv::AppContext& ctx, const qv::DialogOpeners& openers) {
    auto window = std::make_unique<qv::frmMain2>(ctx, openers);
    // true marks this as the only running instance; the second-instance test passes false and gets
    // a refusal.
    EXPECT_TRUE(window->Form_Load(true));
    window->show();
    // Waiting for exposure lets the first paint happen, and with it the running marker's write
    // that follows that paint.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// Searches every bar, group and item for the caption and clicks the first match with the mouse,
// returning at once; the failure is only reached when no item carries that caption.
void clickItem(const qv::frmMain2& window, const QString& caption) {
    for (platform::ButtonBar* bar : window.jbbBotoes)
        for (int g = 1; g <= bar->groupCount(); ++g)
            for (int i = 1; i <= bar->itemCount(g); ++i)
                if (bar->itemCaption(g, i) == caption)
                    return QTest::mouseClick(bar->itemButton(g, i), Qt::LeftButton);
    ADD_FAILURE() << "no item " << caption.toStdString();
}

class MainWindow : public ::testing::Test {
protected:
    void install(const std::set<QString>& missing = {}) { installPrograms(t.ctx, missing); }

    qv::frmMain2& open() {
        // Each call replaces the held window, so the one from an earlier call is destroyed here.
        window = openWindow(t.ctx, openers);
        return *window;
    }

    void clickItem(const QString& caption) { ::clickItem(*window, caption); }

    bool panelShown() const {
        // Counts visible panel pictures and labels together; the panel is either wholly shown (2 *
        // kFinancialElements) or wholly hidden (0), and any count in between fails the
        // expectation.
        int shown = 0;
        for (int i = 0; i < qv::kFinancialElements; ++i)
            shown += !window->imgFinanc[size_t(i)]->isHidden() +
                     !window->lblFinanc[size_t(i)]->isHidden();
        EXPECT_TRUE(shown == 0 || shown == 2 * qv::kFinancialElements) << shown;
        return shown > 0;
    }

    QString path(const QString& programFile) const {
        // Maps a program file name to its full installed path; returns an empty string for a name
        // that is no module's.
        for (const qv::MenuEntry& module : qv::kMenu)
            if (module.isModule() && module.programFile == programFile)
                return qv::programPath(t.ctx, module);
        return {};
    }

    QString storeValue(const char* key) const {
        // Reads a key from the published section, with "absent" as the default so a key never
        // written differs from one written empty.
        return t.settings.value(published::Application, published::Section, key, "absent");
    }

    testing_support::LauncherTestContext t;
    qv::DialogOpeners openers;
    std::unique_ptr<qv::frmMain2> window;
};

// Module captions in the order the first bar shows them when every program is installed;
// "Financeiro" stays even with nothing installed, since it opens the panel rather than a program.
const QStringList kGroup1 = {"Cadastros", "Financeiro", "Estoque", "Vendas", "Relatórios"};
const QStringList kGroup2 = {"Pneus", "Farmácia", "Apoio", "Sngpc"};

TEST_F(MainWindow, LoadShowsVersionAndHidesThePanel) {
    install();
    qv::frmMain2& w = open();
    EXPECT_EQ(w.windowTitle(), "QV-K7 - Principal");
    EXPECT_EQ(w.lblAbout[0]->text(), "Versão: 1.0.1");
    // Loading sets the settings file path from the program folder.
    EXPECT_EQ(t.ctx.strArquivoINI, t.ctx.programFolder + "/qv.ini");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(w.jbbBotoes[1]->groupCaption(1), "Geral");
    EXPECT_EQ(captions(*w.jbbBotoes[1], 1),
              QStringList({"Suporte Técnico", "Login", "Sair", "Configurar Dodev Azezev"}));
    EXPECT_TRUE(t.ui.boxes().empty());
    EXPECT_TRUE(t.starter.started.empty());
}

// The durable write of the running marker waits for the first paint, but no item is handled
// before it.
TEST_F(MainWindow, RunningMarkerIsWrittenAfterTheFirstPaint) {
    install();
    qv::frmMain2 w(t.ctx, openers);
    ASSERT_TRUE(w.Form_Load(true));
    // Before the window is shown the marker has not been written at all.
    EXPECT_EQ(storeValue("tprincipal"), "absent");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return storeValue("tprincipal") == "True"; }));
}

TEST_F(MainWindow, NoModuleStartsBeforeTheRunningMarker) {
    install();
    // What the store said when each program was started.
    struct MarkerAtStart final : platform::ProcessStarter {
        explicit MarkerAtStart(std::function<QString()> marker) : marker(std::move(marker)) {}
        bool start(const QString&) override {
            seen.push_back(marker());
            return true;
        }
        std::function<QString()> marker;
        QStringList seen;
    } starter([this] { return storeValue("tprincipal"); });
    // Same context as the fixture's, apart from the starter, so the marker is read from the same
    // store the window writes.
    qv::AppContext ctx(t.ui, t.settings, t.clock, starter, t.ctx.programFolder, "QV-K7",
                       QVersionNumber(1, 0, 1));
    qv::frmMain2 w(ctx, openers);
    ASSERT_TRUE(w.Form_Load(true));
    // A click handled before any paint, on an item and on a financial picture.
    w.jbbBotoes[0]->itemButton(1, 1)->click();
    // Emitting the signal directly reaches the handler even though the panel was never shown.
    emit w.imgFinanc[3]->clicked();
    EXPECT_EQ(starter.seen, QStringList({"True", "True"}));
}

TEST_F(MainWindow, ClosedRightAfterTheFirstPaintStaysMarkedAsNotRunning) {
    install();
    qv::frmMain2 w(t.ctx, openers);
    ASSERT_TRUE(w.Form_Load(true));
    // The close is queued by the first paint, ahead of the marker's write.
    struct CloseOnPaint : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                QMetaObject::invokeMethod(
                    watched, [watched] { static_cast<QWidget*>(watched)->close(); },
                    Qt::QueuedConnection);
            return false;
        }
    } closer;
    w.installEventFilter(&closer);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
    // A short extra wait gives any pending marker write the chance to run; the marker must still
    // read "False" after the close.
    QTest::qWait(20);
    EXPECT_EQ(storeValue("tprincipal"), "False");
    // closer is destroyed before w because it was declared later, so the filter is taken off while
    // both still exist.
    w.removeEventFilter(&closer);
}

TEST(MainWindowBars, FollowTheInstalledPrograms) {
    struct Case {
        const char* name;
        // Program file names left out of the install; "*" stands for installing nothing at all.
        std::set<QString> missing;
        QStringList group1;
        QStringList group2;
        // Enabled state of the four panel entries by index; the "every other one" case shows
        // qvreceber.exe at index 1 and qvcaixa.exe at index 3.
        std::array<bool, 4> financial;
    };
    const Case cases[] = {
        {"all present", {}, kGroup1, kGroup2, {true, true, true, true}},
        {"only qvsngpc.exe missing",
         {"qvsngpc.exe"},
         kGroup1,
         {"Pneus", "Farmácia", "Apoio"},
         {true, true, true, true}},
        {"all bar programs missing",
         {"qvcadastros.exe", "qvestoque.exe", "qvvendas.exe", "qvrelatorios.exe", "qvpneus.exe",
          "qvfarma.exe", "qvapoio.exe", "qvsngpc.exe"},
         {"Financeiro"},
         {},
         {true, true, true, true}},
        {"every other one missing",
         {"qvcadastros.exe", "qvvendas.exe", "qvpneus.exe", "qvapoio.exe", "qvreceber.exe",
          "qvcaixa.exe"},
         {"Financeiro", "Estoque", "Relatórios"},
         {"Farmácia", "Sngpc"},
         {true, false, true, false}},
        {"nothing installed", {"*"}, {"Financeiro"}, {}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LauncherTestContext t;
        // "*" skips installPrograms entirely, so not one program file exists.
        if (!c.missing.count("*")) installPrograms(t.ctx, c.missing);
        const auto window = openWindow(t.ctx, {});
        const qv::frmMain2& w = *window;
        const platform::ButtonBar& bar = *w.jbbBotoes[0];
        EXPECT_EQ(bar.groupCount(), 2);
        EXPECT_EQ(bar.groupCaption(1), "Módulos I");
        EXPECT_EQ(bar.groupCaption(2), "Módulos II");
        EXPECT_EQ(captions(bar, 1), c.group1);
        EXPECT_EQ(captions(bar, 2), c.group2);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.imgFinanc[size_t(i)]->isEnabled(), c.financial[size_t(i)]) << i;
            EXPECT_EQ(w.lblFinanc[size_t(i)]->isEnabled(), c.financial[size_t(i)]) << i;
        }
    }
}

TEST_F(MainWindow, ProgramFileMustBeARegularFile) {
    install({"qvsngpc.exe", "qvcaixa.exe"});
    // A folder carrying the program file's name does not count, so "Sngpc" drops out of the second
    // group.
    QDir().mkpath(path("qvsngpc.exe"));  // a folder of that name
    // A link to a program file counts as the file.
    QDir().mkpath(QFileInfo(path("qvcaixa.exe")).absolutePath());
    // QFile::link creates the link at the qvcaixa.exe path pointing to qvpagar.exe, and the Caixa
    // entry is then enabled.
    ASSERT_TRUE(QFile::link(path("qvpagar.exe"), path("qvcaixa.exe")));
    qv::frmMain2& w = open();
    EXPECT_EQ(captions(*w.jbbBotoes[0], 2), QStringList({"Pneus", "Farmácia", "Apoio"}));
    EXPECT_TRUE(w.imgFinanc[3]->isEnabled());
}

TEST_F(MainWindow, FinanceiroShowsThePanelAndAnotherItemHidesItAndStartsTheModule) {
    install();
    qv::frmMain2& w = open();
    clickItem("Financeiro");
    EXPECT_TRUE(panelShown());
    // A second "Financeiro" keeps the panel shown instead of toggling it, and neither minimises
    // the window nor starts anything.
    clickItem("Financeiro");
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(t.starter.started.empty());

    clickItem("Cadastros");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_EQ(t.starter.started, std::vector<QString>{path("qvcadastros.exe")});
    // Each module is run from its own sibling folder next to the program folder.
    EXPECT_EQ(t.starter.started[0], t.ctx.programFolder + "/../cadastros/qvcadastros.exe");
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(MainWindow, EveryModuleItemStartsItsProgram) {
    install();
    open();
    std::vector<QString> expected;
    for (const QString& caption : kGroup1 + kGroup2) {
        // "Financeiro" is skipped since it starts nothing; each of the other eight starts once, in
        // click order.
        if (caption == "Financeiro") continue;
        clickItem(caption);
        expected.push_back(path(qv::moduleByCaption(caption)->programFile.toString()));
    }
    EXPECT_EQ(t.starter.started, expected);
    EXPECT_EQ(expected.size(), 8u);
}

TEST_F(MainWindow, FinancialPictureAndLabelStartTheirModule) {
    // With qvbancos.exe missing, the panel entry at index 2 ("Bancário") is disabled.
    install({"qvbancos.exe"});
    qv::frmMain2& w = open();
    clickItem("Financeiro");

    // The label is opaque only while the button is down.
    platform::ClickableLabel& caixa = *w.lblFinanc[3];
    EXPECT_EQ(caixa.text(), "Caixa");
    EXPECT_FALSE(caixa.autoFillBackground());
    QTest::mousePress(&caixa, Qt::LeftButton);
    EXPECT_TRUE(caixa.autoFillBackground());
    // Nothing starts on the press; the program starts and the window minimises only on release.
    EXPECT_TRUE(t.starter.started.empty());
    QTest::mouseRelease(&caixa, Qt::LeftButton);
    EXPECT_FALSE(caixa.autoFillBackground());
    EXPECT_EQ(t.starter.started, std::vector<QString>{path("qvcaixa.exe")});
    EXPECT_TRUE(w.isMinimized());

    QTest::mouseClick(w.imgFinanc[0], Qt::LeftButton);
    EXPECT_EQ(t.starter.started.back(), path("qvpagar.exe"));
    // The panel stays open.
    EXPECT_TRUE(panelShown());

    // The missing "Bancário": grey and deaf.
    const size_t before = t.starter.started.size();
    // Restores the window so that a wrongful start would show up as a minimised window.
    w.setWindowState(Qt::WindowNoState);
    QTest::mouseClick(w.imgFinanc[2], Qt::LeftButton);
    QTest::mouseClick(w.lblFinanc[2], Qt::LeftButton);
    QTest::mousePress(w.lblFinanc[2], Qt::LeftButton);
    EXPECT_FALSE(w.lblFinanc[2]->autoFillBackground());
    QTest::mouseRelease(w.lblFinanc[2], Qt::LeftButton);
    EXPECT_EQ(t.starter.started.size(), before);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(MainWindow, ModuleThatCannotStartLeavesTheWindowMinimisedWithTheBox) {
    install();
    // The real starter, and a program file without the permission to run.
    platform::DetachedProcessStarter real;
    qv::AppContext ctx(t.ui, t.settings, t.clock, real, t.ctx.programFolder, "QV-K7",
                       QVersionNumber(1, 0, 1));
    // Owner read and write only, with no execute bit, so the real starter fails to run the file.
    QFile::setPermissions(path("qvvendas.exe"), QFile::ReadOwner | QFile::WriteOwner);
    const auto w = openWindow(ctx, openers);
    EXPECT_EQ(w->jbbBotoes[0]->itemCount(1), 5);  // present, so offered
    ::clickItem(*w, "Vendas");
    EXPECT_TRUE(w->isMinimized());
    const BoxRecord box{"O módulo não pôde ser encontrado! Contate o suporte!", BoxIcon::None,
                        platform::BoxButtons::Ok, platform::BoxAnswer::Ok, "QV-K7"};
    EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{box});
}

TEST_F(MainWindow, LoginCancelledRestoresWithoutMessage) {
    install();
    int opened = 0;
    // The opener checks it is called over the window, after the window has minimised and after the
    // earlier sign-in was cleared.
    openers.login = [&](QWidget* parent) {
        ++opened;
        EXPECT_EQ(parent, window.get());
        EXPECT_TRUE(window->isMinimized());
        EXPECT_FALSE(t.ctx.blnLogado);
    };
    qv::frmMain2& w = open();
    clickItem("Financeiro");
    t.ctx.blnLogado = true;  // from an earlier sign-in
    clickItem("Login");
    EXPECT_EQ(opened, 1);
    // The opener returned without signing in, so the window is restored with no greeting and with
    // the panel hidden.
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(MainWindow, LoginGreetsTheUserOfTheStoreInUpperCase) {
    install();
    openers.login = [&](QWidget*) {
        // The opener simulates a successful sign-in; the greeting reads the stored user and
        // upper-cases it, "maria" becoming "MARIA".
        t.settings.setValue(published::Application, published::Section, published::usuario,
                            "maria");
        t.ctx.blnLogado = true;
    };
    qv::frmMain2& w = open();
    clickItem("Login");
    EXPECT_FALSE(w.isMinimized());
    const BoxRecord box{"Usuário MARIA logado com sucesso!", BoxIcon::Information,
                        platform::BoxButtons::Ok, platform::BoxAnswer::Ok, "VARudaz"};
    EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{box});
}

TEST_F(MainWindow, SupportAndUpdateDialogsOpenOverTheWindow) {
    install();
    std::vector<std::pair<QString, QWidget*>> opened;
    // Each opener records which dialog was asked for and the parent it received.
    openers.support = [&](QWidget* parent) { opened.emplace_back("support", parent); };
    openers.updateConfig = [&](QWidget* parent) { opened.emplace_back("update", parent); };
    qv::frmMain2& w = open();
    clickItem("Financeiro");
    clickItem("Suporte Técnico");
    // Opening a dialog hides the financial panel, just as a module item does.
    EXPECT_FALSE(panelShown());
    clickItem("Configurar Dodev Azezev");
    const std::vector<std::pair<QString, QWidget*>> expected = {{"support", &w}, {"update", &w}};
    EXPECT_EQ(opened, expected);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(MainWindow, FailureWhileOpeningADialogShowsTheBoxOnce) {
    install();
    openers.support = [](QWidget*) { throw std::runtime_error("no window"); };
    // updateConfig left empty: calling it fails as well.
    open();
    clickItem("Suporte Técnico");
    clickItem("Configurar Dodev Azezev");
    // Each failing opener produces exactly one box, so two clicks give two boxes with the same
    // text and title.
    ASSERT_EQ(t.ui.boxes().size(), 2u);
    for (const BoxRecord& box : t.ui.boxes()) {
        EXPECT_EQ(box.text, "O módulo não pôde ser encontrado! Contate o suporte!");
        EXPECT_EQ(box.icon, BoxIcon::None);
        EXPECT_EQ(box.title, "QV-K7");
    }
}

// However the window goes away, the sign-in is cleared from the store.
TEST_F(MainWindow, SairCloseBoxAndProgramEndClearTheSignIn) {
    install();
    enum class How { Sair, CloseBox, Destroyed };
    // The three ways out: the "Sair" item, the window's close, and destroying the window while it
    // is still open.
    for (How how : {How::Sair, How::CloseBox, How::Destroyed}) {
        SCOPED_TRACE(int(how));
        qv::frmMain2& w = open();
        // Fills the sign-in keys with non-empty values so that their clearing can be seen
        // afterwards.
        for (const char* key : {"tConectado", "supervisor"})
            t.settings.setValue(published::Application, published::Section, key, "True");
        for (const char* key : {"usuario", "senha", "servidor"})
            t.settings.setValue(published::Application, published::Section, key, "x");
        if (how == How::Sair) clickItem("Sair");
        if (how == How::CloseBox) w.close();
        if (how != How::Destroyed) {
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(storeValue("tprincipal"), "False");
            // Written once: a later end of the program writes nothing more.
            t.settings.setValue(published::Application, published::Section, "tprincipal", "x");
        }
        window.reset();
        // Only the window that was never closed writes "False" at destruction; every way out sets
        // tConectado to "False" and empties the four credential keys.
        EXPECT_EQ(storeValue("tprincipal"), how == How::Destroyed ? "False" : "x");
        EXPECT_EQ(storeValue("tConectado"), "False");
        for (const char* key : {"usuario", "senha", "servidor", "supervisor"})
            EXPECT_EQ(storeValue(key), "") << key;
    }
}

TEST_F(MainWindow, SecondInstanceStopsWithoutWritingAnything) {
    install();
    qv::frmMain2 w(t.ctx, openers);
    // A second instance refuses to load: it returns false, stays hidden and shows a single Stop
    // box.
    EXPECT_FALSE(w.Form_Load(false));
    EXPECT_FALSE(w.isVisible());
    const BoxRecord box{"Atenção, esta aplicação já está em uso, observe a barra de aplicações.",
                        BoxIcon::Stop, platform::BoxButtons::Ok, platform::BoxAnswer::Ok,
                        "VARudaz"};
    EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{box});
    w.close();
    // No settings file is created and strArquivoINI is never set, so the refusal writes nothing to
    // disk.
    EXPECT_FALSE(QFile::exists(t.settings.filePath(published::Application)));
    EXPECT_TRUE(t.ctx.strArquivoINI.isEmpty());
}

}  // namespace

namespace {

// The launcher's own dialogs open from their items; each is closed as soon as it shows.
TEST(MainWindowDialogs, ItemsOpenTheLaunchersWindows) {
    testing_support::LauncherTestContext t;
    installPrograms(t.ctx);
    t.useBrazilianFormats();  // the sign-in then opens without a question
    // Uses the launcher's real dialog openers instead of recording lambdas.
    auto window = openWindow(t.ctx, qv::launcherDialogs(t.ctx));
    const std::pair<const char*, const char*> cases[] = {
        {"Suporte Técnico", "frmEmail"},
        {"Configurar Dodev Azezev", "frmConfigurar"},
        {"Login", "frmLogin"}};
    for (const auto& [caption, windowName] : cases) {
        QString opened;
        // The timer is queued before the click; the dialog's modal loop runs it while the dialog
        // is up, and it records the dialog's class name and then closes it so the click returns.
        QTimer::singleShot(0, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal dialog up, opened stays empty and the expectation below fails for that
            // caption.
            if (!modal) return;
            opened = modal->metaObject()->className();
            modal->close();
        });
        clickItem(*window, QString::fromUtf8(caption));
        EXPECT_EQ(opened, QString("qv::") + windowName) << caption;
    }
    EXPECT_TRUE(t.ui.boxes().empty());
}

}  // namespace
