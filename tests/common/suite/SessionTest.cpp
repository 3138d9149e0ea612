// The launcher's contract with the module programs, from the module's side (suite::Session) against
// what the launcher's own code publishes and reads: real settings stores, configuration files and
// SQLite databases in temporary folders, a real writer process.

#include "common/suite/Contract.h"
#include "common/suite/Session.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

using testing_support::writeBytes;

TEST(Session, ReadsOnePublicationOfTheLauncher) {
    QTemporaryDir dir;
    platform::SettingsStore launcher(dir.path());
    suite::Session module(dir.filePath("QV"), dir.path());
    EXPECT_FALSE(module.isLauncherRunning());
    EXPECT_FALSE(module.isSignedIn());

    ASSERT_TRUE(suite::publishRunning(launcher));
    ASSERT_TRUE(suite::publishSignIn(launcher, "joão", "S;1 \"x\"", "SRV", true));
    EXPECT_FALSE(module.isSignedIn()) << "what refresh() read holds until the next refresh()";
    module.refresh();
    EXPECT_TRUE(module.isLauncherRunning());
    EXPECT_TRUE(module.isSignedIn());
    EXPECT_EQ(module.user(), "joão");
    EXPECT_EQ(module.password(), "S;1 \"x\"");
    EXPECT_EQ(module.server(), "SRV");
    EXPECT_TRUE(module.isSupervisor());

    // The launcher ends: nobody signed in, nothing to read.
    suite::clearPublication(launcher);
    module.refresh();
    EXPECT_FALSE(module.isLauncherRunning());
    EXPECT_FALSE(module.isSignedIn());
    EXPECT_EQ(module.user(), "");
    EXPECT_EQ(module.password(), "");
    EXPECT_FALSE(module.isSupervisor());

    // "tConectado" alone, without a user name, is nobody.
    launcher.setValue("Logado", "Geral", "tConectado", "True");
    module.refresh();
    EXPECT_FALSE(module.isSignedIn());
}

// A suite laid out as the launcher expects it: <root>/QV/qv.ini, a module folder beside it, the
// database in <root>/dados.
struct Suite {
    Suite() {
        QDir().mkpath(root + "/QV");
        QDir().mkpath(root + "/cadastros");
        QDir().mkpath(root + "/dados");
        platform::db::Connection admin;
        QFile(database).open(QIODevice::WriteOnly);
        admin.open("Provider=SQLite;Data Source=" + database);
        admin.execute("create table usuario_system (login_id varchar(60))");
        admin.execute("insert into usuario_system values ('ana')");
    }
    void writeConnection(const QByteArray& lines) {
        writeBytes(root + "/QV/qv.ini", "[Conexao]\r\n" + lines);
    }

    QTemporaryDir dir;
    QString root = dir.path() + "/suite";
    QString database = root + "/dados/empresa.db";
    QString settings = dir.path() + "/settings";
};

// The module finds the launcher's configuration and opens the database the launcher opens, a
// relative database file taken from the launcher's folder whatever folder the module runs in.
TEST(Session, OpensTheLaunchersDatabaseFromAModuleFolder) {
    Suite suite;
    suite.writeConnection(
        "Banco=Access\r\nAccess=Provider=SQLite;Data Source=../dados/empresa.db\r\n");
    platform::SettingsStore launcher(suite.settings);
    suite::publishSignIn(launcher, "ana", "x", "", false);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(suite.dir.path());  // neither the launcher's folder nor the module's
    const auto restore = qScopeGuard([&] { QDir::setCurrent(saved); });

    suite::Session module(suite::Session::launcherFolderBeside(suite.root + "/cadastros"),
                          suite.settings);
    EXPECT_EQ(module.launcherFolder(), suite.root + "/QV");
    EXPECT_EQ(module.configFile(), suite.root + "/QV/qv.ini");
    EXPECT_EQ(module.databaseKind(), "Access");
    // What the launcher's sign-in assembles for the same user, from its own folder.
    const suite::AssembledConnection launcherSide =
        suite::assembleConnection(suite.root + "/QV/qv.ini", suite.root + "/QV", "ana", "x", "");
    EXPECT_EQ(module.connectionString(), launcherSide.text);
    EXPECT_EQ(module.connectionString(),
              "Provider=SQLite;Data Source={" + suite.root + "/QV/../dados/empresa.db}");

    const std::unique_ptr<platform::db::Connection> connection = module.openConnection();
    platform::db::Recordset users;
    users.open("usuario_system", *connection, platform::db::CursorType::Static);
    ASSERT_FALSE(users.eof());
    EXPECT_EQ(users.field("login_id").text(), "ana");
}

// Only a relative SQLite file moves; every other string is used as the configuration gives it.
TEST(Session, OnlyARelativeDatabaseFileIsTakenFromTheLaunchersFolder) {
    struct Case {
        const char* configured;
        const char* assembled;  // <QV>: the launcher's folder
    };
    const Case cases[] = {
        {"Provider=SQLite;Data Source=empresa.db", "Provider=SQLite;Data Source={<QV>/empresa.db}"},
        {"Data Source = dados/e.db ;Lock Timeout=900",
         "Provider=SQLite;Data Source={<QV>/dados/e.db};Lock Timeout=900"},
        {"Provider=SQLite;Data Source={x}}y.db};Lock Timeout=900",
         "Provider=SQLite;Data Source={<QV>/x}}y.db};Lock Timeout=900"},
        {"Provider=SQLite;Data Source=/abs/empresa.db",
         "Provider=SQLite;Data Source=/abs/empresa.db"},
        {"Provider=PostgreSQL;Host=h;Database=empresa.db",
         "Provider=PostgreSQL;Host=h;Database=empresa.db"},
        {"Provider=ODBC;Driver={SQLite3};Database=rel.db",
         "Provider=ODBC;Driver={SQLite3};Database=rel.db"},
        {"not a connection string", "not a connection string"},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath("qv.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        writeBytes(ini, QByteArray("[Conexao]\r\nBanco=Outro\r\nOutro=") + c.configured + "\r\n");
        EXPECT_EQ(suite::assembleConnection(ini, "/suite/QV", "u", "p", "s").text,
                  QString(c.assembled).replace("<QV>", "/suite/QV"));
    }
}

// A value that fills the 99 characters a configuration read sees may have been cut: the keys are
// named, and the failure to open says so.
TEST(Session, AValueThatMayHaveBeenCutIsNamed) {
    const auto filled = [](const char* head, int length) {
        return QByteArray(head).leftJustified(length, 'x');
    };
    struct Case {
        QByteArray lines;
        QStringList cut;
    };
    const Case cases[] = {
        {"Banco=Access\r\nAccess=" + filled("Data Source=/", 99) + "\r\n", {"Access"}},
        {"Banco=Access\r\nAccess=" + filled("Data Source=/", 140) + "\r\n", {"Access"}},
        {"Banco=Access\r\nAccess=" + filled("Data Source=/", 98) + "\r\n", {}},
        {"Banco=SQLServer\r\nSQLServer=Data Source=\r\nSQLServer1=" + filled(";x=", 99) + "\r\n",
         {"SQLServer1"}},
        {"Banco=Oracle\r\nOracle=" + filled("a", 99) + "\r\nOracle3=" + filled("b", 99) + "\r\n",
         {"Oracle", "Oracle3"}},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath("QV/qv.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        writeBytes(ini, "[Conexao]\r\n" + c.lines);
        EXPECT_EQ(suite::assembleConnection(ini, dir.filePath("QV"), "u", "p", "s").cutKeys, c.cut);
    }

    writeBytes(ini, "[Conexao]\r\nBanco=Access\r\nAccess=" +
                        filled("Provider=SQLite;Data Source=/absent/", 99) + "\r\n");
    suite::Session module(dir.filePath("QV"), dir.filePath("settings"));
    try {
        module.openConnection();
        FAIL() << "opened";
    } catch (const platform::db::Error& e) {
        EXPECT_TRUE(e.description().endsWith(
            "O valor da chave \"Access\" da seção [Conexao] tem 99 caracteres, o máximo que se lê "
            "da configuração: pode ter sido cortado."))
            << e.description().toStdString();
    }
}

// ---- one publication, never a stale one ----

// The number of a publication whose values all belong to it, or nothing for a mix.
std::optional<int> wholePublication(const suite::Session& session) {
    bool ok = false;
    const int n = session.user().mid(1).toInt(&ok);
    if (!ok || session.password() != QString("p%1").arg(n) ||
        session.server() != QString("s%1").arg(n) || session.isSupervisor() != (n % 2 == 1))
        return std::nullopt;
    return n;
}

void publish(platform::SettingsStore& store, int n) {
    suite::publishSignIn(store, QString("u%1").arg(n), QString("p%1").arg(n), QString("s%1").arg(n),
                         n % 2 == 1);
}

int fromEnvironment(const char* name, int otherwise) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : otherwise;
}

// A launcher publishes users one after another while a module in another process reads them: each
// read is one whole publication, never older than one read before, and once the launcher has
// written its last the module reads that one. QV_PROBE_PUBLICATIONS sets how many (a longer run).
TEST(Publication, AModuleInAnotherProcessReadsWholeAndCurrentPublications) {
    const int publications = fromEnvironment("QV_PROBE_PUBLICATIONS", 1500);
    QTemporaryDir dir;
    platform::SettingsStore store(dir.path());
    publish(store, 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (int n = 1; n <= publications; ++n) publish(store, n);
        ::_exit(0);
    }
    suite::Session module(dir.filePath("QV"), dir.path());
    int reads = 0, mixed = 0, stale = 0, last = 0;
    int status = 0;
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        module.refresh();
        ++reads;
        const std::optional<int> n = wholePublication(module);
        if (!n) {
            ++mixed;
        } else {
            if (*n < last) ++stale;
            last = *n;
        }
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int staleAfter = 0;
    for (int i = 0; i < 100; ++i) {
        module.refresh();
        if (wholePublication(module) != publications) ++staleAfter;
    }
    std::printf(
        "%d publications, %d reads meanwhile: %d mixed, %d older than the one before, %d "
        "of 100 reads after the last publication not the last\n",
        publications, reads, mixed, stale, staleAfter);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(staleAfter, 0);
    EXPECT_GT(reads, 0);
}

// A launcher killed at any moment while it publishes leaves one whole publication and no lock or
// other file beside the store's. QV_PROBE_KILLS sets how many kills.
TEST(Publication, AKilledPublisherLeavesAWholePublicationAndNoOtherFile) {
    const int kills = fromEnvironment("QV_PROBE_KILLS", 200);
    QTemporaryDir dir;
    platform::SettingsStore store(dir.path());
    publish(store, 0);
    suite::Session module(dir.filePath("QV"), dir.path());
    QString failure;
    const int held = testing_support::killAtRandom(
        [&] {
            for (int n = 1;; ++n) publish(store, n);
        },
        [&] {
            module.refresh();
            if (!wholePublication(module)) failure = "a mixed publication";
            const QStringList names = QDir(dir.path())
                                          .entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
            if (names != QStringList{"Logado.ini"}) failure = "in the folder: " + names.join(' ');
            return failure.isEmpty();
        },
        kills, 3000);
    EXPECT_EQ(held, kills) << failure.toStdString();
}

}  // namespace
