/*
 * Tests the parser that turns a semicolon-separated name=value string into connection settings for
 * SQLite, PostgreSQL or ODBC. The checks cover the default provider, defaults for unset values,
 * name synonyms, case and blanks in names, and brace-quoted values. They also cover host and port
 * lists, which texts are kept as secrets or as values to mask, NUL refusal with its position, and
 * ODBC pass-through. A table of malformed strings must each fail with a set error number and a
 * description that never shows the password.
 */
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// With no Provider the string is taken as SQLite, and the lock time-out is 5000 when none is
// given.
TEST(ConnectionString, SqliteIsTheDefaultAndNamesIgnoreCaseAndBlanks) {
    const auto a = parseConnectionString("Provider=SQLite;Data Source=/tmp/empresa.db;");
    EXPECT_EQ(a.provider, Provider::SQLite);
    EXPECT_EQ(a.file, "/tmp/empresa.db");
    EXPECT_EQ(a.lockTimeoutMs, 5000);

    // Leading blanks, case and inner blanks in names are ignored. The value keeps its inner blank,
    // and the blank before the semicolon is dropped.
    const auto b = parseConnectionString("  datasource = ../dados/x y.db ; LOCK TIMEOUT=250");
    EXPECT_EQ(b.provider, Provider::SQLite);
    EXPECT_EQ(b.file, "../dados/x y.db");
    EXPECT_EQ(b.lockTimeoutMs, 250);
}

TEST(ConnectionString, PostgresNamesSynonymsDefaultsAndBraces) {
    // Inside the braces, }} stands for one } and ; is literal, so {a;b}}c } yields a;b}c with its
    // trailing blank kept.
    const auto s = parseConnectionString(
        "Provider=postgresql;Server=db.local;Initial Catalog=empresa;Uid=ana;"
        "Pwd={a;b}}c };Connect Timeout=3;Command Timeout=0");
    EXPECT_EQ(s.provider, Provider::PostgreSQL);
    EXPECT_EQ(s.hosts, QStringList{"db.local"});
    // Server and Initial Catalog work as host and database. With no Port, the port list defaults
    // to 5432 and the session role to read-write.
    EXPECT_EQ(s.ports, QList<int>{5432});
    EXPECT_EQ(s.targetSessionAttrs, "read-write");
    EXPECT_EQ(s.database, "empresa");
    EXPECT_EQ(s.user, "ana");
    EXPECT_EQ(s.password, "a;b}c ");
    EXPECT_EQ(s.connectTimeoutSeconds, 3);
    // A Command Timeout of 0 is kept as 0, not replaced by a default.
    EXPECT_EQ(s.commandTimeoutSeconds, 0);
    // The password is recorded among the secrets as well.
    EXPECT_EQ(s.secrets, QStringList{"a;b}c "});

    const auto d = parseConnectionString("Provider=PostgreSQL;Database=x;Port=6543;User ID=u");
    // Without a Host, the host defaults to localhost. User ID is another accepted name for the
    // user.
    EXPECT_EQ(d.hosts, QStringList{"localhost"});
    EXPECT_EQ(d.ports, QList<int>{6543});
    EXPECT_TRUE(d.password.isEmpty());
}

TEST(ConnectionString, PostgresHostListsWithPortsAndTheServersRole) {
    const auto pair = parseConnectionString(
        "Provider=PostgreSQL;Host=srv1 , srv2;Port=5432,5433;Database=x;"
        "Target Session Attrs=Prefer-Standby");
    // Blanks around the commas in the host list are trimmed, each host gets its own port, and the
    // role is lower-cased.
    EXPECT_EQ(pair.hosts, (QStringList{"srv1", "srv2"}));
    EXPECT_EQ(pair.ports, (QList<int>{5432, 5433}));
    EXPECT_EQ(pair.targetSessionAttrs, "prefer-standby");

    const auto onePort =
        parseConnectionString("Provider=PostgreSQL;Server=a,b,c;Port=6000;Database=x");
    EXPECT_EQ(onePort.hosts, (QStringList{"a", "b", "c"}));
    // A single port serves every host, and it stays a one-element list rather than being repeated.
    EXPECT_EQ(onePort.ports, QList<int>{6000});
    EXPECT_EQ(onePort.targetSessionAttrs, "read-write");
}

// Descriptions mask the string's values, but not the figures of this layer's own settings: a
// time-out message must be able to say how long it waited.
TEST(ConnectionString, FiguresOfTheLayersSettingsAreNotMasked) {
    const auto s = parseConnectionString(
        "Provider=PostgreSQL;Host=h1;Port=5999;Database=empresa;User ID=ana;Password=p;"
        "Lock Timeout=250;Connect Timeout=4;Command Timeout=3");
    // Host, database, user and password are values to mask. The port 5999 and the three time-out
    // figures are not.
    EXPECT_EQ(s.values, (QStringList{"h1", "empresa", "ana", "p"}));
    // For ODBC the DSN is a value to mask, while the Command Timeout figure is not.
    const auto odbc = parseConnectionString("Provider=ODBC;DSN=empresa;Command Timeout=3");
    EXPECT_EQ(odbc.values, QStringList{"empresa"});
}

// Client libraries take C strings: a NUL would cut the value where it stands (a host name
// "srv<NUL>evil" reached "srv").
TEST(ConnectionString, NulAnywhereIsRefusedWithItsPosition) {
    const QString nul(QChar(0));
    // Positions count from 1. In the first case "Provider=PostgreSQL;" is 20 characters and
    // "Host=srv" 8 more, so the NUL is the 29th character; in the ODBC case 14 plus 5 puts it at
    // 20.
    const struct {
        QString text;
        int position;
    } cases[] = {
        {"Provider=PostgreSQL;Host=srv" + nul + "evil;Database=a", 29},
        {"Provider=PostgreSQL;Host=srv;Database=a;Password=S3nha" + nul, 55},
        {"Provider=ODBC;DSN=x" + nul + ";UID=u", 20},
        {"Data Source=/tmp/x.db" + nul + ".txt", 22},
    };
    for (const auto& c : cases) {
        try {
            parseConnectionString(c.text);
            // Reaching this line means no exception was thrown, and the message reports the
            // position the NUL held.
            ADD_FAILURE() << "parsed at " << c.position;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), errors::InvalidArgument);
            EXPECT_EQ(e.description(),
                      QStringLiteral("Cadeia de conexão inválida: caractere nulo na posição %1.")
                          .arg(c.position));
        }
    }
}

// Provider is taken out and every other pair goes through in its original order and spelling,
// braces included. The braced PWD content is still recorded as a secret, and the time-outs take
// the defaults 15 and 30.
TEST(ConnectionString, OdbcRestGoesToTheDriverManagerAsItStands) {
    const auto s = parseConnectionString(
        "Driver={FreeTDS};Provider=ODBC;Server=ALFA;Database=X;UID=sa;PWD={p;w};TDS_Version=7.4");
    EXPECT_EQ(s.provider, Provider::Odbc);
    EXPECT_EQ(s.odbc, "Driver={FreeTDS};Server=ALFA;Database=X;UID=sa;PWD={p;w};TDS_Version=7.4");
    EXPECT_EQ(s.secrets, QStringList{"p;w"});
    EXPECT_EQ(s.connectTimeoutSeconds, 15);
    EXPECT_EQ(s.commandTimeoutSeconds, 30);

    // The time limits are this layer's: taken out of what the driver manager gets.
    const auto dsn = parseConnectionString(
        "Provider=ODBC;UID=u;Command Timeout=5;DSN=empresa;PWD=x;connect timeout = 2");
    // Both time-out pairs are taken out whatever their case and blanks. The semicolon that ended
    // PWD=x stays, which leaves the trailing one.
    EXPECT_EQ(dsn.odbc, "UID=u;DSN=empresa;PWD=x;");
    EXPECT_EQ(dsn.commandTimeoutSeconds, 5);
    EXPECT_EQ(dsn.connectTimeoutSeconds, 2);
}

// One malformed input: name becomes the test instance's name, and number is the error expected.
struct BadCase {
    const char* name;
    const char* text;
    qint32 number;
};

class MalformedConnectionString : public ::testing::TestWithParam<BadCase> {};

// Each case that has a password uses S3nha, so the description must leave it out even when the
// fault lies in the password itself.
TEST_P(MalformedConnectionString, FailsClearlyWithoutShowingValues) {
    try {
        parseConnectionString(QString::fromUtf8(GetParam().text));
        FAIL() << "parsed";
    } catch (const Error& e) {
        // The description is printed with the number, so a wrong error code shows which message
        // came instead.
        EXPECT_EQ(e.number(), GetParam().number) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains("S3nha")) << e.description().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
}

// Every case fails with InvalidArgument except the unknown provider Jet. Pwd after Password counts
// as the same name twice, and so does a second Provider. Ports must be in range (99999 and 0 are
// not), a host list may have no empty entry, two ports cannot serve three hosts, and master is not
// a known role. PostgreSQL needs a database, SQLite a file, and ODBC more than a provider.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedConnectionString,
    ::testing::Values(
        BadCase{"Empty", "   ", errors::InvalidArgument},
        BadCase{"OnlySemicolons", ";;", errors::InvalidArgument},
        BadCase{"UnknownProvider", "Provider=Jet;Data Source=x;Password=S3nha",
                errors::UnknownProvider},
        BadCase{"PairWithoutEquals", "Provider=SQLite;S3nha;Data Source=x",
                errors::InvalidArgument},
        BadCase{"UnknownName", "Provider=SQLite;Data Source=x;Password=S3nha",
                errors::InvalidArgument},
        BadCase{"NameTwice", "Provider=PostgreSQL;Database=a;Pwd=S3nha;Password=S3nha2",
                errors::InvalidArgument},
        BadCase{"ProviderTwice", "Provider=ODBC;Provider=ODBC;PWD=S3nha", errors::InvalidArgument},
        // A typed password holding ";" puts part of itself where a name stands.
        BadCase{"PasswordPartAsName", "Provider=PostgreSQL;Database=a;Password=ab;S3nha=1",
                errors::InvalidArgument},
        BadCase{"PasswordPartAsNameTwice",
                "Provider=PostgreSQL;Database=a;Password=ab;S3nha=1;S3nha=2",
                errors::InvalidArgument},
        BadCase{"PasswordPartBeforeBrace", "Provider=PostgreSQL;Database=a;Password=x;S3nha={y",
                errors::InvalidArgument},
        BadCase{"UnterminatedBrace", "Provider=PostgreSQL;Database=a;Password={S3nha",
                errors::InvalidArgument},
        BadCase{"TextAfterBrace", "Provider=PostgreSQL;Database=a;Password={S3}nha",
                errors::InvalidArgument},
        BadCase{"BadPort", "Provider=PostgreSQL;Database=a;Port=99999;Password=S3nha",
                errors::InvalidArgument},
        BadCase{"NoDatabase", "Provider=PostgreSQL;Host=h;Password=S3nha", errors::InvalidArgument},
        BadCase{"HostListHole", "Provider=PostgreSQL;Host=a,,b;Database=d;Password=S3nha",
                errors::InvalidArgument},
        BadCase{"PortsForOtherHosts",
                "Provider=PostgreSQL;Host=a,b,c;Port=1,2;Database=d;Password=S3nha",
                errors::InvalidArgument},
        BadCase{"BadPortInList", "Provider=PostgreSQL;Host=a,b;Port=1,0;Database=d",
                errors::InvalidArgument},
        BadCase{"UnknownRole", "Provider=PostgreSQL;Database=d;Target Session Attrs=master",
                errors::InvalidArgument},
        BadCase{"NoFile", "Provider=SQLite;Lock Timeout=5", errors::InvalidArgument},
        BadCase{"OdbcAlone", "Provider=ODBC;", errors::InvalidArgument}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
