/*
 * Builds the statements that give a party table the indexes the search by meaning uses, in the
 * order they must run. For SQLite these are: a codes table giving each cf_codigo an integer id; an
 * FTS5 trigram table whose rowid is that id and whose row holds the folded names and aliases of
 * every party with the code, one per line; triggers that rebuild a code's row on each change; and
 * expression indexes on the folded document and the folded phone's last 8 characters. For
 * PostgreSQL they are GIN indexes on the folded name and alias with the given operator text, plus
 * the same two expression indexes. Other gives none.
 */
#include "selector/control/SearchIndexes.h"

#include "selector/control/KeyFolding.h"

namespace brelux {

namespace {

// The table's name without its schema, for the names of its indexes.
QString bareName(const QString& table) {
    // "public.parties" gives "parties"; a name without a dot gives lastIndexOf -1, so the whole
    // name.
    return table.mid(table.lastIndexOf(QLatin1Char('.')) + 1);
}

// SQLite: the word index's row of one party code `code` (new.cf_codigo or old.cf_codigo) made
// again from the party table: the folded names and aliases of every party of that code, one a
// line (a code is a party's key; should two parties share one, both are found).
QString refreshWordIndex(const QString& table, const QString& code) {
    const QString words = wordIndexTable(table);
    const QString codes = wordIndexCodes(table);
    const QString c = code;
    // Four steps for one code: give it an id if it is missing (skipped for a null code); delete
    // the FTS row of that id; insert it again from every party with the code; drop the id once no
    // party has the code. When the last party of a code is deleted, the join finds nothing, so the
    // FTS row stays gone. A null code matches nothing in any step.
    return QStringLiteral(
               "INSERT INTO %2 (cf_codigo) SELECT %3 WHERE %3 IS NOT NULL AND NOT EXISTS "
               "(SELECT 1 FROM %2 WHERE cf_codigo = %3); "
               "DELETE FROM %1 WHERE rowid = (SELECT id FROM %2 WHERE cf_codigo = %3); "
               "INSERT INTO %1 (rowid, cf_nome, cf_apelido) SELECT k.id, %5, %6 FROM %2 k JOIN %4 "
               "p ON p.cf_codigo = k.cf_codigo WHERE k.cf_codigo = %3 GROUP BY k.id; "
               "DELETE FROM %2 WHERE cf_codigo = %3 AND NOT EXISTS (SELECT 1 FROM %4 WHERE "
               "cf_codigo = %3);")
        .arg(words, codes, c, table,
             QStringLiteral("group_concat(%1, char(10))")
                 .arg(foldNameSql(QStringLiteral("p.cf_nome"), SqlDialect::SQLite)),
             QStringLiteral("group_concat(%1, char(10))")
                 .arg(foldNameSql(QStringLiteral("p.cf_apelido"), SqlDialect::SQLite)));
}

QStringList sqliteStatements(const QString& table) {
    const QString name = bareName(table);
    const QString words = wordIndexTable(table);
    const QString codes = wordIndexCodes(table);
    // Trigger names are "<bare name>_search_insert", "_delete" and "_update".
    const auto trigger = [&](const char* suffix, const char* event, const QString& body) {
        return QStringLiteral("CREATE TRIGGER %1_search_%2 AFTER %3 ON %4 BEGIN %5 END")
            .arg(name, QLatin1String(suffix), QLatin1String(event), table, body);
    };
    // The codes table must exist and be filled before the FTS table is filled from it and before
    // the triggers refer to it.
    return {
        QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, cf_codigo NOT NULL UNIQUE)")
            .arg(codes),
        QStringLiteral(
            "CREATE VIRTUAL TABLE %1 USING fts5(cf_nome, cf_apelido, tokenize = 'trigram')")
            .arg(words),
        QStringLiteral("INSERT INTO %1 (cf_codigo) SELECT DISTINCT cf_codigo FROM %2 WHERE "
                       "cf_codigo IS NOT NULL")
            .arg(codes, table),
        QStringLiteral("INSERT INTO %1 (rowid, cf_nome, cf_apelido) SELECT k.id, %4, %5 FROM %2 "
                       "k JOIN %3 p ON p.cf_codigo = k.cf_codigo GROUP BY k.id")
            .arg(words, codes, table,
                 QStringLiteral("group_concat(%1, char(10))")
                     .arg(foldNameSql(QStringLiteral("p.cf_nome"), SqlDialect::SQLite)),
                 QStringLiteral("group_concat(%1, char(10))")
                     .arg(foldNameSql(QStringLiteral("p.cf_apelido"), SqlDialect::SQLite))),
        trigger("insert", "INSERT", refreshWordIndex(table, QStringLiteral("new.cf_codigo"))),
        trigger("delete", "DELETE", refreshWordIndex(table, QStringLiteral("old.cf_codigo"))),
        trigger("update", "UPDATE OF cf_codigo, cf_nome, cf_apelido",
                refreshWordIndex(table, QStringLiteral("old.cf_codigo")) + QLatin1Char(' ') +
                    refreshWordIndex(table, QStringLiteral("new.cf_codigo"))),
        QStringLiteral("CREATE INDEX %1_docto_folded ON %2 (%3)")
            .arg(name, table, foldCharactersSql(QStringLiteral("cf_docto"), SqlDialect::SQLite)),
        QStringLiteral("CREATE INDEX %1_fone_tail ON %2 (%3)")
            .arg(name, table,
                 lastCharactersSql(foldCharactersSql(QStringLiteral("cf_fone"), SqlDialect::SQLite),
                                   8, SqlDialect::SQLite)),
    };
}

QStringList postgresStatements(const QString& table, const QString& trigramOperators) {
    const QString name = bareName(table);
    // mid(3) drops "cf_", so the index names are "<bare name>_nome_folded" and "<bare
    // name>_apelido_folded". trigramOperators is written right after the expression.
    const auto trigram = [&](const char* column) {
        return QStringLiteral("CREATE INDEX %1_%2_folded ON %3 USING gin (%4 %5)")
            .arg(name, QLatin1String(column).mid(3), table,
                 foldNameSql(QLatin1String(column), SqlDialect::PostgreSQL), trigramOperators);
    };
    return {
        trigram("cf_nome"),
        trigram("cf_apelido"),
        QStringLiteral("CREATE INDEX %1_docto_folded ON %2 (%3)")
            .arg(name, table,
                 foldCharactersSql(QStringLiteral("cf_docto"), SqlDialect::PostgreSQL)),
        QStringLiteral("CREATE INDEX %1_fone_tail ON %2 (%3)")
            .arg(name, table,
                 lastCharactersSql(
                     foldCharactersSql(QStringLiteral("cf_fone"), SqlDialect::PostgreSQL), 8,
                     SqlDialect::PostgreSQL)),
    };
}

}  // namespace

const QStringList& wordIndexColumns() {
    // These are the two columns the FTS table holds.
    static const QStringList columns = {QStringLiteral("cf_nome"), QStringLiteral("cf_apelido")};
    return columns;
}

QString wordIndexTable(const QString& table) {
    // "parties" gives "parties_search", and wordIndexCodes gives "parties_search_id". A schema
    // prefix is kept in both.
    return table + QStringLiteral("_search");
}

QString wordIndexCodes(const QString& table) {
    return table + QStringLiteral("_search_id");
}

QStringList searchIndexStatements(const QString& table, SqlDialect dialect,
                                  const QString& trigramOperators) {
    switch (dialect) {
        case SqlDialect::SQLite:
            return sqliteStatements(table);
        case SqlDialect::PostgreSQL:
            return postgresStatements(table, trigramOperators);
        // Other leaves the switch and gets an empty list, so no statements run.
        case SqlDialect::Other:
            break;
    }
    return {};
}

}  // namespace brelux
