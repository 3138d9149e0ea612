// The sign-in against real databases: an SQLite file (kind "Access"), the test PostgreSQL server
// (kind "SQLServer", the server name typed between the two halves of the connection string) and
// the same server through its ODBC driver (kind "SQLServer", the way a server database is reached).

#include "SigninFixture.h"
#include "common/suite/Session.h"
#include "launcher/core/Published.h"
#include "launcher/modules/frmMain2.h"
#include "launcher/signin/frmLogin.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ButtonBar.h"
#include "tests/support/DbEngines.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

using platform::BoxAnswer;
using platform::BoxIcon;
using platform::BoxRecord;
using testing_support::DbEngine;

namespace {

struct User {
    QString login;
    QVariant senha;
    QVariant supervisor;
};

const QString kWrongPassword = QStringLiteral("Senha Incorreta. Tente novamente.\n\r");

// The company database of one test: its user table, and the configuration file that reaches it.
class SignIn : public SigninFixture, public ::testing::WithParamInterface<DbEngine> {
protected:
    void TearDown() override {
        if (!schema_.isEmpty()) {
            try {
                platform::db::Connection admin;
                admin.open(pgString_);
                admin.execute("drop schema " + schema_ + " cascade");
            } catch (const platform::db::Error&) {
            }
        }
    }

    // Creates the user table with the supervisor column of the given type and the rows; writes the
    // configuration for the engine. False without a server.
    bool makeDatabase(const std::vector<User>& users, const QString& supervisorType = "integer") {
        platform::db::Connection admin;
        QString table = "usuario_system";
        if (GetParam() == DbEngine::SQLite) {
            const QString file = t.dir.path() + "/empresa.db";
            QFile(file).open(QIODevice::WriteOnly);
            admin.open("Provider=SQLite;Data Source=" + file);
            writeIni("Banco=Access\r\nAccess=Provider=SQLite;Data Source=" + file.toUtf8() +
                     "\r\nNome=ALFA\r\n");
        } else {
            const auto pg = testing_support::pgServer();
            if (!pg) return false;
            static int n = 0;
            schema_ = QString("qv_signin_%1_%2").arg(QCoreApplication::applicationPid()).arg(n++);
            pgString_ = QString(
                            "Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;"
                            "Password=%5")
                            .arg(pg->host)
                            .arg(pg->port)
                            .arg(pg->database, pg->user, pg->password);
            admin.open(pgString_);
            admin.execute("create schema " + schema_);
            table = schema_ + ".usuario_system";
            if (GetParam() == DbEngine::PostgreSQL) {
                // The schema comes with the session's options, as a company's server would give
                // its users their own search path; behind a pooler, where a session's options
                // reach no server session, with the configured string.
                QString searchPath;
                if (qEnvironmentVariableIsSet("QV_TEST_PG_POOLED"))
                    searchPath = "Search Path=" + schema_ + ";";
                else
                    pgOptions_ = std::make_unique<testing_support::ScopedEnv>(
                        "PGOPTIONS", "-c search_path=" + schema_);
                writeIni("Banco=SQLServer\r\nSQLServer=Provider=PostgreSQL;" + searchPath.toUtf8() +
                         "Host=\r\n" +
                         QString("SQLServer1=;Port=%1;Database=%2;User ID=%3;Password=%4\r\n")
                             .arg(pg->port)
                             .arg(pg->database, pg->user, pg->password)
                             .toUtf8() +
                         "Nome=" + pg->host.toUtf8() + "\r\n");
            } else {
                writeOdbcConfiguration(*pg);
            }
        }
        admin.execute("create table " + table +
                      " (login_id varchar(60), senha varchar(60), supervisor " + supervisorType +
                      ")");
        for (const User& u : users)
            admin.execute("insert into " + table + " values (?, ?, ?)",
                          {u.login, u.senha, u.supervisor});
        return true;
    }

    void writeOdbcConfiguration(const testing_support::PgServer& pg) {
        // The data source names the database and the user; the configuration adds the server
        // and the schema, as a company's configuration would add its server and catalogue.
        const QString odbcIni = t.dir.path() + "/odbc.ini";
        testing_support::writeBytes(odbcIni,
                                    QString("[qvsignin]\nDriver = PostgreSQL Unicode\nPort = %1\n"
                                            "Database = %2\nUsername = %3\nPassword = %4\n")
                                        .arg(pg.port)
                                        .arg(pg.database, pg.user, pg.password)
                                        .toUtf8());
        odbcIni_ = std::make_unique<testing_support::ScopedEnv>("ODBCINI", odbcIni);
        writeIni(
            "Banco=SQLServer\r\nSQLServer=Provider=ODBC;DSN=qvsignin;Server=\r\n"
            "SQLServer1=;ConnSettings=SET search_path TO " +
            schema_.toUtf8() + "\r\nNome=" + pg.host.toUtf8() + "\r\n");
    }

    // Types the name and the password into a new dialog and presses OK. The dialog is kept until
    // the next call.
    qv::frmLogin& signIn(const QString& name, const QString& password,
                         const std::optional<QString>& server = std::nullopt) {
        dialog_ = std::make_unique<qv::frmLogin>(t.ctx);
        dialog_->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        typeInto(dialog_->TDBUserName, name);
        typeInto(dialog_->TDBPassword, password);
        if (server) dialog_->TDBDsn->setText(*server);
        QTest::mouseClick(dialog_->cmdOk_login, Qt::LeftButton);
        return *dialog_;
    }

    // Types the text key by key (QTest::keyClicks cannot type lower-case accented letters).
    static void typeInto(QLineEdit* field, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    bool connectionOpen() const {
        return t.ctx.cnConexao && t.ctx.cnConexao->state() == platform::db::State::Open;
    }

    QString schema_;
    QString pgString_;
    std::unique_ptr<testing_support::ScopedEnv> odbcIni_;
    std::unique_ptr<testing_support::ScopedEnv> pgOptions_;
    std::unique_ptr<qv::frmLogin> dialog_;
};

#define MAKE_DATABASE(...) \
    if (!makeDatabase(__VA_ARGS__)) SKIP_WITHOUT_PG_SERVER()

const std::vector<User> kUsers = {
    {"ana", "Segredo1", 0}, {"bia", "b", -1},  {"eva", QVariant(), 0}, {"O'Brien", "irish", 0},
    {"ab", "ab-pass", 0},   {"50%", "pct", 0}, {"z", "z-pass", 0},
};

TEST_P(SignIn, PublishesTheUserAndClosesWithTheConnectionOpen) {
    MAKE_DATABASE(kUsers);
    qv::frmLogin& d = signIn("ana", "Segredo1");
    EXPECT_TRUE(t.ui.boxes().empty()) << qPrintable(t.ui.boxes()[0].text);
    EXPECT_TRUE(t.ctx.blnLogado);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(connectionOpen());
    EXPECT_EQ(published("tConectado"), "True");
    EXPECT_EQ(published("usuario"), "ana");
    EXPECT_EQ(published("senha"), "Segredo1");
    EXPECT_EQ(published("supervisor"), "False");
    EXPECT_EQ(t.ui.pointer(), platform::MousePointer::Default);
    // The password is published for the module programs, in a file only its user can read.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(t.settings.filePath("Logado")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    if (GetParam() == DbEngine::SQLite) {
        EXPECT_EQ(published("servidor"), "");  // the server field emptied, nothing asked
        EXPECT_EQ(d.TDBDsn->text(), "");
    } else {
        EXPECT_EQ(published("servidor"), testing_support::pgServer()->host);
    }

    // A second sign-in writes every key again.
    for (const char* key : {"tConectado", "usuario", "senha", "servidor", "supervisor"})
        t.settings.setValue("Logado", "Geral", key, "stale");
    t.ctx.blnLogado = false;
    signIn("bia", "b");
    EXPECT_TRUE(t.ctx.blnLogado);
    EXPECT_EQ(published("tConectado"), "True");
    EXPECT_EQ(published("usuario"), "bia");
    EXPECT_EQ(published("senha"), "b");
    EXPECT_EQ(published("servidor"),
              GetParam() == DbEngine::SQLite ? "" : testing_support::pgServer()->host);
    EXPECT_EQ(published("supervisor"), "True");
}

// A module program beside the launcher's folder reads, through the suite session, the user the
// sign-in published and the connection it opened, and opens that database too; once the launcher
// has ended, nobody.
TEST_P(SignIn, AModuleReadsWhatTheSignInPublished) {
    MAKE_DATABASE(kUsers);
    signIn("bia", "b");
    ASSERT_TRUE(t.ctx.blnLogado);
    suite::Session module(suite::Session::launcherFolderBeside(t.suiteRoot + "/cadastros"),
                          t.settings.folder());
    EXPECT_EQ(module.launcherFolder(), t.ctx.programFolder);
    EXPECT_TRUE(module.isSignedIn());
    EXPECT_EQ(module.user(), "bia");
    EXPECT_EQ(module.password(), "b");
    EXPECT_EQ(module.server(), published("servidor"));
    EXPECT_TRUE(module.isSupervisor());
    EXPECT_EQ(module.connectionString(), t.ctx.strConexao);
    EXPECT_EQ(module.openConnection()->state(), platform::db::State::Open);

    qv::clearPublished(t.ctx);
    module.refresh();
    EXPECT_FALSE(module.isSignedIn());
    EXPECT_EQ(module.user(), "");
}

TEST_P(SignIn, UnknownUserLeavesTheConnectionClosed) {
    MAKE_DATABASE(kUsers);
    qv::frmLogin& d = signIn("zeca", "x");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0],
              (BoxRecord{"Usuário não cadastrado no sistema.", BoxIcon::Exclamation,
                         platform::BoxButtons::Ok, BoxAnswer::Ok, "Login"}));
    EXPECT_FALSE(connectionOpen());
    EXPECT_FALSE(d.AnimLogin->isVisible());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(t.ctx.blnLogado);
    EXPECT_EQ(published("usuario"), "<unset>");
}

TEST_P(SignIn, WrongPasswordKeepsTheFieldsAndCaseCounts) {
    MAKE_DATABASE(kUsers);
    for (const char* wrong : {"segredo1", "Segredo1 ", "x"}) {
        SCOPED_TRACE(wrong);
        t.ui.clear();
        qv::frmLogin& d = signIn("ana", wrong);
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        EXPECT_EQ(t.ui.boxes()[0],
                  (BoxRecord{kWrongPassword, BoxIcon::Exclamation, platform::BoxButtons::Ok,
                             BoxAnswer::Ok, "Entrada Sistema"}));
        EXPECT_FALSE(connectionOpen());
        EXPECT_TRUE(d.AnimLogin->isVisible());
        EXPECT_EQ(d.TDBUserName->text(), "ana");
        EXPECT_EQ(d.TDBPassword->text(), wrong);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(t.ctx.blnLogado);
    }
    // The next OK in the same dialog signs in.
    dialog_->TDBPassword->setText("Segredo1");
    QTest::mouseClick(dialog_->cmdOk_login, Qt::LeftButton);
    EXPECT_TRUE(t.ctx.blnLogado);
}

TEST_P(SignIn, NullStoredPasswordIsTheGeneralFailure) {
    MAKE_DATABASE(kUsers);
    t.ui.setPointer(platform::MousePointer::Hourglass);
    qv::frmLogin& d = signIn("eva", "");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    const BoxRecord& box = t.ui.boxes()[0];
    EXPECT_EQ(box.title, "Login Banco Dados");
    EXPECT_EQ(box.icon, BoxIcon::Information);
    EXPECT_TRUE(box.text.startsWith("Parâmetros inválidos, tente novamente.\r\r"))
        << qPrintable(box.text);
    EXPECT_TRUE(box.text.endsWith("\r"));
    EXPECT_GT(box.text.size(), QString("Parâmetros inválidos, tente novamente.\r\r\r").size());
    EXPECT_EQ(t.ui.pointer(), platform::MousePointer::Default);
    EXPECT_FALSE(d.AnimLogin->isVisible());
    EXPECT_TRUE(d.TDBUserName->hasFocus());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(t.ctx.blnLogado);
}

// The name is looked up as it stands: quotes are harmless and wildcards match only themselves.
TEST_P(SignIn, TheNameFindsOnlyTheUserOfThatName) {
    MAKE_DATABASE(kUsers);
    signIn("O'Brien", "irish");
    EXPECT_TRUE(t.ctx.blnLogado);
    EXPECT_EQ(published("usuario"), "O'Brien");
    EXPECT_FALSE(t.ctx.strSql.contains("Brien"));
    EXPECT_EQ(t.ctx.strSql,
              "select * from  usuario_system  where login_id = ? or "
              "upper(login_id) like ? escape '!'");

    signIn("50%", "pct");
    EXPECT_TRUE(t.ctx.blnLogado);
    EXPECT_EQ(published("usuario"), "50%");

    // "%" would match every row, "_" the name "z" and "a_" the name "ab": with the password of
    // those users, none signs in.
    for (const auto& [name, password] :
         {std::pair{"%", "Segredo1"}, std::pair{"_", "z-pass"}, std::pair{"a_", "ab-pass"},
          std::pair{"5_%", "pct"}, std::pair{"' or '1'='1", "x"}}) {
        SCOPED_TRACE(name);
        t.ctx.blnLogado = false;
        t.ui.clear();
        signIn(name, password);
        EXPECT_FALSE(t.ctx.blnLogado);
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        EXPECT_EQ(t.ui.boxes()[0].text, "Usuário não cadastrado no sistema.");
    }
}

// The user name counts without regard to letter case, the same on every database; the name is
// published as typed; the password still counts exactly.
TEST_P(SignIn, TheNameMatchesInAnyLetterCase) {
    MAKE_DATABASE({{"maria", "Segredo1", 0},
                   {"Ana", "Ana-senha", 0},
                   {"ana", "ana-senha", 0},
                   {"ANA", "ANA-senha", 0},
                   {"joão", "j", 0},
                   {"Édson", "e", 0}});
    // Signed in through the main window's Login item, which greets the user.
    const auto greeting = [&](const QString& name, const QString& password) {
        t.ui.clear();
        t.ctx.blnLogado = false;
        qv::DialogOpeners openers;
        openers.login = [&](QWidget*) { signIn(name, password); };
        qv::frmMain2 main(t.ctx, openers);
        EXPECT_TRUE(main.Form_Load(true));
        for (int g = 1; g <= main.jbbBotoes[1]->groupCount(); ++g)
            for (int i = 1; i <= main.jbbBotoes[1]->itemCount(g); ++i)
                if (main.jbbBotoes[1]->itemCaption(g, i) == "Login")
                    QTest::mouseClick(main.jbbBotoes[1]->itemButton(g, i), Qt::LeftButton);
        EXPECT_EQ(published("usuario"), t.ctx.blnLogado ? name : "");
        return t.ui.boxes().size() == 1 ? t.ui.boxes()[0].text : QString("<boxes>");
    };
    for (const char* typed : {"Maria", "MARIA", "maria", "mAriA"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(greeting(typed, "Segredo1"), "Usuário MARIA logado com sucesso!");
    }
    // The name of the exact case wins; without one, the first name in code point order.
    EXPECT_EQ(greeting("ana", "ana-senha"), "Usuário ANA logado com sucesso!");
    EXPECT_EQ(greeting("Ana", "Ana-senha"), "Usuário ANA logado com sucesso!");
    EXPECT_EQ(greeting("ANA", "ANA-senha"), "Usuário ANA logado com sucesso!");
    EXPECT_EQ(greeting("aNA", "ANA-senha"), "Usuário ANA logado com sucesso!");
    EXPECT_EQ(greeting("ana", "Ana-senha"), kWrongPassword);
    // Accented letters too, whatever the database makes of them.
    // (QString's own comparison with UTF-8 text misses these in this Qt version.)
    EXPECT_EQ(greeting("JOÃO", "j"), QString("Usuário JOÃO logado com sucesso!"));
    EXPECT_EQ(greeting("édson", "e"), QString("Usuário ÉDSON logado com sucesso!"));
    EXPECT_EQ(greeting("jo_o", "j"), "Usuário não cadastrado no sistema.");
    // The password keeps its letter case.
    EXPECT_EQ(greeting("MARIA", "segredo1"), kWrongPassword);
    EXPECT_EQ(greeting("MARIA", "SEGREDO1"), kWrongPassword);
}

TEST_P(SignIn, SupervisorIsTrueForAnythingButZeroOrFalse) {
    struct Case {
        QVariant stored;
        const char* expected;
    };
    std::vector<Case> cases;
    QString type = "integer";
    if (GetParam() != DbEngine::SQLite) {
        type = "boolean";
        cases = {{true, "True"}, {false, "False"}, {QVariant(), "True"}};
    } else {
        cases = {{-1, "True"}, {1, "True"}, {0, "False"}, {QVariant(), "True"}};
    }
    std::vector<User> users;
    for (size_t i = 0; i < cases.size(); ++i)
        users.push_back({QString("u%1").arg(i), "p", cases[i].stored});
    MAKE_DATABASE(users, type);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].stored.toString().toStdString());
        signIn(QString("u%1").arg(i), "p");
        EXPECT_TRUE(t.ctx.blnLogado);
        EXPECT_EQ(published("supervisor"), cases[i].expected);
    }
}

TEST_P(SignIn, AConnectionThatCannotOpenIsTheGeneralFailure) {
    MAKE_DATABASE(kUsers);
    if (GetParam() == DbEngine::SQLite)
        writeIni("Banco=Access\r\nAccess=Provider=SQLite;Data Source=" +
                 (t.dir.path() + "/absent.db").toUtf8() + "\r\n");
    qv::frmLogin& d = signIn("ana", "Segredo1", "127.0.0.1:1");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0].title, "Login Banco Dados");
    EXPECT_FALSE(d.AnimLogin->isVisible());
    EXPECT_FALSE(t.ctx.blnLogado);
    EXPECT_EQ(published("tConectado"), "<unset>");
}

// A connection value that fills the 99 characters a configuration read sees may have been cut
// (a database file deep in the folder tree, say): the failure's description says so. One
// character less is a value seen whole.
class ConnectionValue : public SigninFixture {};

TEST_F(ConnectionValue, OneOf99CharactersMayHaveBeenCut) {
    const QString note =
        "O valor da chave \"Access\" da seção [Conexao] tem 99 caracteres, o máximo que se lê da "
        "configuração: pode ter sido cortado.";
    for (const int length : {98, 99, 130}) {
        SCOPED_TRACE(length);
        t.ui.clear();
        const QByteArray value = ("Provider=SQLite;Data Source=" + t.dir.path() + "/")
                                     .toUtf8()
                                     .leftJustified(length - 3, 'x') +
                                 ".db";
        ASSERT_EQ(value.size(), length);
        writeIni("Banco=Access\r\nAccess=" + value + "\r\n");
        qv::frmLogin dialog(t.ctx);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.TDBUserName, "ana");
        QTest::mouseClick(dialog.cmdOk_login, Qt::LeftButton);
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        const BoxRecord& box = t.ui.boxes()[0];
        EXPECT_EQ(box.title, "Login Banco Dados");
        EXPECT_EQ(box.text.contains(note), length >= 99) << box.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SignIn,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL, DbEngine::Odbc),
                         [](const auto& info) { return testing_support::engineName(info.param); });

// Failures that do not depend on the engine.
class OneEngine : public SignIn {};

TEST_P(OneEngine, APublicationThatCannotBeWrittenIsNoSignIn) {
    MAKE_DATABASE(kUsers);
    QDir().mkpath(t.settings.filePath("Logado"));  // a folder where the file should be
    qv::frmLogin& d = signIn("ana", "Segredo1");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0].text,
              "Parâmetros inválidos, tente novamente.\r\r"
              "Não foi possível gravar o usuário em " +
                  t.settings.filePath("Logado") + ".\r");
    EXPECT_FALSE(t.ctx.blnLogado);
    EXPECT_TRUE(d.isVisible());
}

TEST_P(OneEngine, AMissingTableIsReportedByTheTableOpening) {
    MAKE_DATABASE({});
    platform::db::Connection admin;
    admin.open("Provider=SQLite;Data Source=" + t.dir.path() + "/empresa.db");
    admin.execute("drop table usuario_system");
    qv::frmLogin& d = signIn("ana", "Segredo1");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0].title, "Erro na Abertura da Tabela");
    EXPECT_TRUE(d.AnimLogin->isVisible());
    EXPECT_FALSE(t.ctx.blnLogado);
}

INSTANTIATE_TEST_SUITE_P(Engine, OneEngine, ::testing::Values(DbEngine::SQLite),
                         [](const auto&) { return "SQLite"; });

// The server name: kept in the configuration on request.
class ServerName : public SignIn {};

TEST_P(ServerName, ADifferentServerIsKeptOnlyOnYes) {
    MAKE_DATABASE(kUsers);
    const QByteArray before = testing_support::readBytes(t.ctx.strArquivoINI);

    // The configured server: nothing asked.
    signIn("ana", "Segredo1");
    EXPECT_TRUE(t.ctx.blnLogado);
    EXPECT_TRUE(t.ui.boxes().empty());

    // Another name for the server, refused: the file stays as it was.
    t.ui.queueAnswer(BoxAnswer::No);
    signIn("ana", "Segredo1", "localhost");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0],
              (BoxRecord{"Deseja alterar o nome do servidor?", BoxIcon::Question,
                         platform::BoxButtons::YesNo, BoxAnswer::Yes, "Parâmetros"}));
    EXPECT_TRUE(t.ctx.blnLogado);
    EXPECT_EQ(published("servidor"), "localhost");
    EXPECT_EQ(testing_support::readBytes(t.ctx.strArquivoINI), before);

    // Accepted: "Nome" padded to 100 characters.
    t.ui.clear();
    t.ui.queueAnswer(BoxAnswer::Yes);
    signIn("ana", "Segredo1", "localhost");
    EXPECT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_TRUE(testing_support::readBytes(t.ctx.strArquivoINI)
                    .contains("\r\nNome=localhost" + QByteArray(91, ' ') + "\r\n"));
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Nome"), "localhost");
}

TEST_P(ServerName, AServerNameTooLongToKeepIsTheGeneralFailure) {
    MAKE_DATABASE(kUsers);
    const QByteArray before = testing_support::readBytes(t.ctx.strArquivoINI);
    // 101 characters that still reach the server: the rest is a description of the source.
    const QString host = testing_support::pgServer()->host;
    const QString server = host + ";Description=" + QString(101 - host.size() - 13, 'x');
    ASSERT_EQ(server.size(), 101);
    t.ui.queueAnswer(BoxAnswer::Yes);
    qv::frmLogin& d = signIn("ana", "Segredo1", server);
    ASSERT_EQ(t.ui.boxes().size(), 2u) << qPrintable(t.ui.boxes()[0].text);
    EXPECT_EQ(t.ui.boxes()[0].text, "Deseja alterar o nome do servidor?");
    EXPECT_EQ(t.ui.boxes()[1].title, "Login Banco Dados");
    EXPECT_EQ(t.ui.boxes()[1].text,
              "Parâmetros inválidos, tente novamente.\r\r"
              "O nome do servidor tem mais de 100 caracteres.\r");
    EXPECT_FALSE(t.ctx.blnLogado);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(published("tConectado"), "<unset>");
    EXPECT_EQ(testing_support::readBytes(t.ctx.strArquivoINI), before);
}

INSTANTIATE_TEST_SUITE_P(Odbc, ServerName, ::testing::Values(DbEngine::Odbc),
                         [](const auto&) { return "ODBC"; });

}  // namespace
