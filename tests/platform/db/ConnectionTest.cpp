// Opening connections: failures carry their numbers and never show a password.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/DbEngines.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace platform::db;

namespace {

struct Failure {
    qint32 number = 0;
    QString description;
};

Failure openFailure(const QString& connectionString, const QString& user = {},
                    const QString& password = {}) {
    Connection cn;
    try {
        cn.open(connectionString, user, password);
    } catch (const Error& e) {
        EXPECT_EQ(cn.state(), State::Closed);
        return {e.number(), e.description()};
    }
    return {};
}

// The file is opened, never created: a missing file (one removed after the connection string was
// written, too) is the "cannot connect" failure and leaves no file behind; the description names
// no value of the string.
TEST(Connection, SqliteFileMustExistAndBeADatabase) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/empresa.db";
    testing_support::writeBytes(file, {});
    {
        Connection cn;
        cn.open("Provider=SQLite;Data Source=" + file);
    }
    QFile::remove(file);
    const Failure missing = openFailure("Provider=SQLite;Data Source=" + file);
    EXPECT_EQ(missing.number, errors::CannotConnect);
    EXPECT_FALSE(missing.description.isEmpty());
    EXPECT_FALSE(missing.description.contains("empresa")) << missing.description.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    testing_support::writeBytes(dir.path() + "/texto.db", QByteArray(4096, 'x'));
    EXPECT_EQ(openFailure("Data Source=" + dir.path() + "/texto.db").number, errors::CannotConnect);
    EXPECT_EQ(openFailure("Data Source=" + dir.path()).number, errors::CannotConnect);  // a folder

    EXPECT_EQ(openFailure("Provider=Access;Data Source=x").number, errors::UnknownProvider);
}

// Each connection owns its handle: closing one leaves the other working, and a closed connection
// opens again with its string.
TEST(Connection, EachConnectionOwnsItsHandle) {
    QTemporaryDir dir;
    const QString cs = "Data Source=" + dir.path() + "/a.db";
    testing_support::writeBytes(dir.path() + "/a.db", {});
    Connection a, b;
    a.open(cs);
    b.open(cs);
    a.execute("CREATE TABLE t (x INTEGER)");
    a.close();
    EXPECT_EQ(b.execute("INSERT INTO t VALUES (1)"), 1);
    a.open();
    Recordset rs;
    rs.open("t", a);
    EXPECT_EQ(rs.recordCount(), 1);
}

// A connection is the thread's that opened it: in a debug build a command from another thread
// stops the program (the searches of the selector's worker run under this check). openLike gives
// the other thread a connection of its own to the same database.
TEST(ConnectionDeathTest, ACommandFromAnotherThreadStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString cs = "Data Source=" + dir.path() + "/a.db";
    testing_support::writeBytes(dir.path() + "/a.db", {});
    Connection a;
    a.open(cs);
    EXPECT_DEBUG_DEATH(std::thread([&] { a.execute("CREATE TABLE t (x INTEGER)"); }).join(),
                       "owner thread");
    std::thread([&] {
        Connection b;
        b.openLike(a);
        b.execute("CREATE TABLE u (x INTEGER)");
        b.execute("INSERT INTO u VALUES (1)");
    }).join();
    Recordset rs;
    rs.open("u", a);
    EXPECT_EQ(rs.recordCount(), 1);
}

// A NUL in the user name or password given to open() is refused, as in the string: the client
// libraries would take the text up to it.
TEST(Connection, NulInTheUserOrPasswordIsRefused) {
    const QString nul(QChar(0));
    for (const auto& [user, password] : {std::pair{"ana" + nul + "x", QString("p")},
                                         std::pair{QString("ana"), "p" + nul + "S3nha"}}) {
        const Failure f =
            openFailure("Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x", user, password);
        EXPECT_EQ(f.number, errors::InvalidArgument);
        EXPECT_EQ(f.description, "O nome do usuário ou a senha contém um caractere nulo.");
    }
}

// A password from the connection string (or given to open) never shows in a failure: neither in
// the string's own failures, nor when the server refuses it, nor when a command's failure quotes
// it.
TEST(Connection, FailuresNeverShowThePassword) {
    const QString secret = QStringLiteral("Pw7_Segredo");
    for (const QString& text : {
             "Provider=PostgreSQL;Database=x;Password=" + secret + ";Senha=" + secret,
             "Provider=PostgreSQL;Password={" + secret,
             "Provider=Nada;Password=" + secret,
             "Provider=SQLite;Data Source=/nao/existe.db;Pwd=" + secret,
         }) {
        const Failure f = openFailure(text);
        EXPECT_NE(f.number, 0) << text.toStdString();
        EXPECT_FALSE(f.description.contains(secret)) << f.description.toStdString();
    }

    const auto pg = testing_support::pgServer();
    if (!pg) {
        SKIP_WITHOUT_PG_SERVER();
    }
    const QString pgBase =
        QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;")
            .arg(pg->host)
            .arg(pg->port)
            .arg(pg->database, pg->user);
    const QString odbcBase =
        QStringLiteral(
            "Provider=ODBC;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=%4;")
            .arg(pg->host)
            .arg(pg->port)
            .arg(pg->database, pg->user);

    // Refused sign-in.
    for (const QString& text : {pgBase + "Password=" + secret, odbcBase + "Pwd=" + secret}) {
        const Failure f = openFailure(text);
        EXPECT_EQ(f.number, errors::AuthenticationFailed) << f.description.toStdString();
        EXPECT_FALSE(f.description.contains(secret)) << f.description.toStdString();
    }
    const Failure asArgument = openFailure(pgBase, {}, secret);
    EXPECT_EQ(asArgument.number, errors::AuthenticationFailed);
    EXPECT_FALSE(asArgument.description.contains(secret));

    // A server that does not answer.
    const Failure down = openFailure(
        QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;Password=%1")
            .arg(secret));
    EXPECT_EQ(down.number, errors::CannotConnect) << down.description.toStdString();
    EXPECT_FALSE(down.description.contains(secret));

    // A command whose failure quotes the password.
    for (const QString& text :
         {pgBase + "Password=" + pg->password, odbcBase + "Pwd=" + pg->password}) {
        Connection cn;
        cn.open(text);
        Recordset rs;
        try {
            rs.open(QStringLiteral("SELECT * FROM \"%1\"").arg(pg->password), cn);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), errors::NoSuchTable);
            EXPECT_FALSE(e.description().contains(pg->password)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("****")) << e.description().toStdString();
        }
    }
}

// A string whose separators went missing folds the password into another value; no description
// quotes a value of the string, whatever its shape, be it the server's, the driver's or this
// layer's.
TEST(Connection, NoDescriptionQuotesAValueOfTheString) {
    const QString secret = QStringLiteral("Segredo9");
    QStringList texts{
        "Provider=PostgreSQLPassword=" + secret + ";Host=127.0.0.1;Database=x",
        "Provider=SQLite;Data Source=/nao/existe.db Password=" + secret,
        "Provider=ODBC;Driver={Nao Existe Password=" + secret + "};Server=x",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x Password=" + secret,
    };
    const auto pg = testing_support::pgServer();
    if (pg) {
        const QString base = QStringLiteral("Host=%1;Port=%2;").arg(pg->host).arg(pg->port);
        texts << "Provider=PostgreSQL;" + base + "Database=" + pg->database +
                     ";User ID=" + pg->user + " Password=" + secret
              << "Provider=PostgreSQL;" + base + "User ID=" + pg->user +
                     ";Password=" + pg->password + ";Database=nao_existe Pwd=" + secret
              << QStringLiteral(
                     "Provider=ODBC;Driver={PostgreSQL Unicode};Server=%1;Port=%2;"
                     "Database=%3;Uid=%4 Pwd=%5")
                     .arg(pg->host)
                     .arg(pg->port)
                     .arg(pg->database, pg->user, secret);
    }
    for (const QString& text : texts) {
        const Failure f = openFailure(text);
        EXPECT_NE(f.number, 0) << text.toStdString();
        EXPECT_FALSE(f.description.isEmpty()) << text.toStdString();
        for (const char* part : {"Segredo9", "existe", "Existe", "nao_existe"})
            EXPECT_FALSE(f.description.contains(QLatin1String(part)))
                << text.toStdString() << " -> " << f.description.toStdString();
    }
    if (!pg && testing_support::underCi()) FAIL() << "no test PostgreSQL server";
}

TEST(Connection, OdbcDataSourceByName) {
    const auto pg = testing_support::pgServer();
    if (!pg) {
        SKIP_WITHOUT_PG_SERVER();
    }
    QTemporaryDir dir;
    testing_support::writeBytes(
        dir.path() + "/odbc.ini",
        QStringLiteral("[qvteste]\nDriver=PostgreSQL Unicode\nServername=%1\n"
                       "Port=%2\nDatabase=%3\n")
            .arg(pg->host)
            .arg(pg->port)
            .arg(pg->database)
            .toUtf8());
    const QByteArray previous = qgetenv("ODBCINI");
    qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
    Connection cn;
    const QString text =
        QStringLiteral("Provider=ODBC;UID=%1;DSN=qvteste;PWD=%2").arg(pg->user, pg->password);
    EXPECT_NO_THROW(cn.open(text));
    EXPECT_EQ(cn.state(), State::Open);
    EXPECT_EQ(cn.connectionString(), text);
    if (previous.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", previous);
    const Failure unknown = openFailure("Provider=ODBC;DSN=nao_existe_qv;PWD=" + pg->password);
    EXPECT_EQ(unknown.number, errors::CannotConnect);
    EXPECT_FALSE(unknown.description.contains(pg->password));
}

}  // namespace
