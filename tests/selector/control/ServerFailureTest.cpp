// The company server stops answering while a module program has the selector open: the search
// fails at its bound with the selector's message, and once the server answers again the next
// search works on the connection the host gave the control, without a restart of the module.

#include "tests/selector/control/SelectorFixture.h"
#include "tests/support/PrivateServer.h"

#include <csignal>

namespace {

using namespace selector_testing;

class FrozenServer : public ::testing::Test, public HostFixture {
protected:
    void search(const QString& key) {
        tdbChave(control)->setText(key);
        QTest::keyClick(tdbChave(control), Qt::Key_Return);
    }

    testing_support::PrivateServer server;
};

TEST_F(FrozenServer, TheNextSearchAfterTheServerIsBackWorksOnTheSameConnection) {
    if (!server.start()) {
        if (testing_support::underCi()) FAIL() << "cannot start a private PostgreSQL server";
        GTEST_SKIP() << "cannot start a private PostgreSQL server";
    }
    ASSERT_EQ(runDemoDb({QStringLiteral("--pg"),
                         QStringLiteral("Host=127.0.0.1;Port=%1;Database=postgres;User ID=postgres")
                             .arg(server.port()),
                         QStringLiteral("--parties"), QStringLiteral("100")}),
              0);
    auto cn = std::make_shared<platform::db::Connection>();
    cn->open(server.connectionString(2));
    control->setTabela(QStringLiteral("clifor"));
    control->setConexao(cn);
    const int docto = cmbModo(control)->findText(QStringLiteral("4-Docto"));
    ASSERT_GE(docto, 0);
    cmbModo(control)->setCurrentIndex(docto);

    search(QStringLiteral("123.456.789-09"));
    ASSERT_TRUE(ui.boxes().empty());
    const QString nome = control->Nome();
    EXPECT_NE(nome, "-");

    server.signalAll(SIGSTOP);
    search(QStringLiteral("12.345.678/0001-95"));
    server.signalAll(SIGCONT);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.contains(QStringLiteral("em 2 s")))
        << ui.boxes()[0].text.toStdString();

    search(QStringLiteral("123.456.789-09"));
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.boxes().back().text.toStdString();
    EXPECT_EQ(control->Nome(), nome);
    EXPECT_EQ(cn->state(), platform::db::State::Open);
}

}  // namespace
