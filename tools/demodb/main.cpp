// qv-demodb: builds the demo company database in an SQLite file or on a PostgreSQL server, from
// one schema script.
//
//   qv-demodb --sqlite FILE [--parties N] [--replace]
//   qv-demodb --pg "Host=...;Port=...;Database=...;User ID=..." [--schema NAME] [--parties N]
//             [--replace]
//   qv-demodb --search-indexes sqlite|postgresql [--table NAME]
//
// The last form prints the statements that make the indexes of the selector's search by meaning
// on a company database (the demo database gets them when built).
//
// The PostgreSQL password is best left out of the command line (where other users of the machine
// can read it): without one, the server's client library takes PGPASSWORD or ~/.pgpass.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "selector/control/SearchIndexes.h"
#include "tools/demodb/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

using platform::db::Connection;

constexpr int kRowsPerInsert = 200;

// Runs a script of the resources: one statement per ";" at a line end, "--" comment lines.
void runScript(Connection& cn, const QString& name) {
    QFile file(QStringLiteral(":/demodb/") + name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("script missing");
    QString statement;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QChar('\n'))) {
        const QString bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(QLatin1String("--"))) continue;
        statement += line + QChar('\n');
        if (bare.endsWith(QChar(';'))) {
            statement.chop(statement.size() - statement.lastIndexOf(QChar(';')));
            cn.execute(statement);
            statement.clear();
        }
    }
    if (!statement.trimmed().isEmpty()) cn.execute(statement);
}

QString placeholders(int columns, int rows) {
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns; ++c) one += QStringLiteral(", ?");
    one += QChar(')');
    QStringList all;
    for (int r = 0; r < rows; ++r) all << one;
    return all.join(QStringLiteral(", "));
}

void insertParties(Connection& cn, int count) {
    const QString head = QStringLiteral(
        "INSERT INTO clifor (cf_codigo, cf_tipo, cf_nome, cf_apelido, cf_docto, cf_fone, cf_ender, "
        "cf_bairro, cf_cidade, cf_uf, cf_desabilitado) VALUES ");
    const QString full = head + placeholders(demodb::kPartyColumns, kRowsPerInsert);
    for (int first = 0; first < count; first += kRowsPerInsert) {
        const int rows = std::min(kRowsPerInsert, count - first);
        QVariantList values;
        values.reserve(rows * demodb::kPartyColumns);
        for (int i = first; i < first + rows; ++i) values << demodb::party(i);
        cn.execute(rows == kRowsPerInsert ? full : head + placeholders(demodb::kPartyColumns, rows),
                   values);
    }
}

void fill(Connection& cn, int parties) {
    cn.execute(QStringLiteral("BEGIN"));
    for (const demodb::User& user : demodb::users())
        cn.execute(QStringLiteral("INSERT INTO usuario_system (login_id, nome, senha, supervisor) "
                                  "VALUES (?, ?, ?, ?)"),
                   {user.login, user.nome, user.senha, user.supervisor});
    for (const demodb::Parameter& p : demodb::parameters())
        cn.execute(QStringLiteral("INSERT INTO parametros (par_tabela, par_posicao, par_descricao) "
                                  "VALUES (?, ?, ?)"),
                   {p.tabela, p.posicao, p.descricao});
    for (const demodb::CardOperator& card : demodb::cardOperators())
        cn.execute(QStringLiteral("INSERT INTO pos (pos_codigo, pos_abrev, pos_descricao) "
                                  "VALUES (?, ?, ?)"),
                   {card.codigo, card.abrev.isEmpty() ? QVariant() : QVariant(card.abrev),
                    card.descricao});
    insertParties(cn, parties);
    cn.execute(QStringLiteral("COMMIT"));
}

// The searches by name and alias compare cf_nome and cf_apelido with like '%KEY%': trigram
// indexes on the columns themselves serve them; the search by meaning has trigram indexes over
// the folded columns, and the btree indexes of its folded document and phone. The extension
// pg_trgm is made when missing (in the schema public, so that every schema of the database shares
// it); without it the searches scan the table, and the database is built all the same.
void addPostgresIndexes(Connection& cn) {
    try {
        cn.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public"));
    } catch (const platform::db::Error&) {
        // Made meanwhile by another builder, or present in another schema: looked up below.
    }
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT quote_ident(n.nspname) AS esquema FROM pg_extension e JOIN "
                           "pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'"),
            cn);
    if (rs.eof()) {
        QTextStream(stderr) << "qv-demodb: the extension pg_trgm cannot be made here; the "
                               "searches by name and alias will scan the table."
                            << Qt::endl;
        return;
    }
    const QString opclass =
        rs.field(QStringLiteral("esquema")).text() + QStringLiteral(".gin_trgm_ops");
    for (const char* column : {"cf_nome", "cf_apelido"})
        cn.execute(QStringLiteral("CREATE INDEX clifor_%1_trgm ON clifor USING gin (%2 %3)")
                       .arg(QLatin1String(column).mid(3), QLatin1String(column), opclass));
    for (const QString& statement : brelux::searchIndexStatements(
             QStringLiteral("clifor"), brelux::SqlDialect::PostgreSQL, opclass))
        cn.execute(statement);
}

// Prints the statements of the search by meaning's indexes for the engine, one per line.
int printSearchIndexes(const QString& engine, const QString& table) {
    const bool postgres = engine == QLatin1String("postgresql");
    if (!postgres && engine != QLatin1String("sqlite")) {
        QTextStream(stderr) << "qv-demodb: --search-indexes wants sqlite or postgresql" << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    if (postgres) out << "CREATE EXTENSION IF NOT EXISTS pg_trgm;\n";
    for (const QString& statement : brelux::searchIndexStatements(
             table, postgres ? brelux::SqlDialect::PostgreSQL : brelux::SqlDialect::SQLite))
        out << statement << ";\n";
    return 0;
}

int fail(const QString& message) {
    QTextStream(stderr) << "qv-demodb: " << message << Qt::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qv-demodb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the demo company database."));
    parser.addHelpOption();
    const QCommandLineOption sqlite(
        QStringLiteral("sqlite"), QStringLiteral("SQLite file to create."), QStringLiteral("file"));
    const QCommandLineOption pg(
        QStringLiteral("pg"),
        QStringLiteral("PostgreSQL connection string (Host=...;Database=...)."),
        QStringLiteral("connection"));
    const QCommandLineOption schema(
        QStringLiteral("schema"),
        QStringLiteral("PostgreSQL schema to build in (created if missing)."),
        QStringLiteral("name"));
    const QCommandLineOption parties(QStringLiteral("parties"),
                                     QStringLiteral("Number of parties (default 300)."),
                                     QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("Replace an existing database or tables."));
    const QCommandLineOption searchIndexes(
        QStringLiteral("search-indexes"),
        QStringLiteral("Print the statements of the search indexes for sqlite or postgresql."),
        QStringLiteral("engine"));
    const QCommandLineOption table(QStringLiteral("table"),
                                   QStringLiteral("Party table of --search-indexes (clifor)."),
                                   QStringLiteral("name"), QStringLiteral("clifor"));
    parser.addOptions({sqlite, pg, schema, parties, replace, searchIndexes, table});
    parser.process(app);

    if (parser.isSet(searchIndexes)) {
        static const QRegularExpression name(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
        if (!name.match(parser.value(table)).hasMatch())
            return fail(QStringLiteral("--table wants a table name"));
        return printSearchIndexes(parser.value(searchIndexes), parser.value(table));
    }

    if (parser.isSet(sqlite) == parser.isSet(pg))
        return fail(QStringLiteral("give either --sqlite or --pg"));
    bool ok = false;
    const int partyCount = parser.value(parties).toInt(&ok);
    if (!ok || partyCount < 2)
        return fail(QStringLiteral("--parties wants a number of at least 2"));

    QString connectionString;
    if (parser.isSet(sqlite)) {
        const QString file = parser.value(sqlite);
        if (QFile::exists(file)) {
            if (!parser.isSet(replace))
                return fail(file + QStringLiteral(" exists (use --replace)"));
            if (!QFile::remove(file)) return fail(QStringLiteral("cannot remove ") + file);
        }
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot create ") + file);
        created.close();
        connectionString = QStringLiteral("Provider=SQLite;Data Source={%1}")
                               .arg(QString(file).replace(QChar('}'), QStringLiteral("}}")));
    } else {
        connectionString = parser.value(pg);
        if (!connectionString.contains(QLatin1String("provider"), Qt::CaseInsensitive))
            connectionString.prepend(QStringLiteral("Provider=PostgreSQL;"));
    }

    try {
        // The schema goes with every command (a pooler may give each command another session).
        if (parser.isSet(schema))
            connectionString += QStringLiteral(";Search Path=") + parser.value(schema);
        Connection cn;
        cn.open(connectionString);
        if (cn.provider() != platform::db::Provider::SQLite &&
            cn.provider() != platform::db::Provider::PostgreSQL)
            return fail(QStringLiteral("the demo database is built in SQLite or PostgreSQL"));
        if (parser.isSet(schema)) {
            const QString name = parser.value(schema);
            static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
            if (cn.provider() != platform::db::Provider::PostgreSQL ||
                !identifier.match(name).hasMatch())
                return fail(QStringLiteral("--schema wants PostgreSQL and a lower-case name"));
            cn.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(name));
        }
        if (parser.isSet(replace) && cn.provider() == platform::db::Provider::PostgreSQL) {
            for (const char* table : {"pos", "parametros", "clifor", "usuario_system"})
                cn.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        }
        runScript(cn, QStringLiteral("schema.sql"));
        fill(cn, partyCount);
        runScript(cn, QStringLiteral("indexes.sql"));
        if (cn.provider() == platform::db::Provider::PostgreSQL) {
            addPostgresIndexes(cn);
            cn.execute(QStringLiteral("ANALYZE clifor"));
        } else {
            cn.execute(QStringLiteral("BEGIN"));
            for (const QString& statement : brelux::searchIndexStatements(
                     QStringLiteral("clifor"), brelux::SqlDialect::SQLite))
                cn.execute(statement);
            cn.execute(QStringLiteral("COMMIT"));
            cn.execute(QStringLiteral("ANALYZE"));
        }
        QTextStream(stdout) << "Demo database built: " << demodb::users().size() << " users, "
                            << partyCount << " parties." << Qt::endl;
    } catch (const platform::db::Error& e) {
        return fail(QString::number(e.number()) + QStringLiteral(": ") + e.description());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
