/*
 * Implements record sets that copy a command's whole result into a RowStore when they open, then
 * walk it by a signed position. open turns a bare table name into SELECT * FROM, fetches through
 * the connection's engine into locals, and only then fills RecordsetPrivate, so a failure leaves
 * the set closed. The move methods and the field lookups share the requireOpen and requireCurrent
 * checks. Field handles read cells straight from the same RecordsetPrivate by row and column,
 * converting the text to a number or a boolean only when asked.
 */
#include "platform/db/Recordset.h"

#include "platform/db/ConnectionPrivate.h"
#include "platform/db/Error.h"
#include "platform/db/RowStore.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace platform::db {

// State behind a Recordset; Field handles point at it directly, so clearing rows on close leaves
// them invalid.
class RecordsetPrivate {
public:
    void requireOpen() const;
    void requireCurrent() const;
    int indexOf(const QString& name) const;
    bool eof() const { return position >= qint64(rows.rows()); }
    // An empty set is at both ends: position 0 equals rows() 0 for eof, and rows() == 0 makes bof.
    bool bof() const { return position < 0 || rows.rows() == 0; }

    bool open = false;
    QString source;
    CursorType cursorType = CursorType::ForwardOnly;
    LockType lockType = LockType::ReadOnly;
    QStringList names;
    QHash<QString, int> index;  // case-folded name -> first field of that name
    RowStore rows;
    qint64 position = 0;  // -1 before the first row, rows.rows() past the last
};

// ---- Field ----

namespace {

// No bounds check here; Recordset validates the row and column before it creates a Field.
CellView cellOf(const RecordsetPrivate* d, qint64 row, int column) {
    return d->rows.cell(std::size_t(row), column);
}

[[noreturn]] void mismatch(const QString& name) {
    throw Error(errors::TypeMismatch,
                QStringLiteral("Tipos incompatíveis (campo \"%1\").").arg(name));
}

}  // namespace

const QString& Field::name() const {
    return d->names[column_];
}

bool Field::isNull() const {
    return cellOf(d, row_, column_).null;
}

QByteArrayView Field::bytes() const {
    return cellOf(d, row_, column_).bytes();
}

void Field::requireValue() const {
    if (isNull())
        throw Error(errors::InvalidUseOfNull,
                    QStringLiteral("Uso inválido de nulo (campo \"%1\").").arg(name()));
}

QString Field::text() const {
    requireValue();
    return QString::fromUtf8(bytes());
}

QVariant Field::value() const {
    if (isNull()) return {};
    return QString::fromUtf8(bytes());
}

double Field::number() const {
    requireValue();
    // Surrounding spaces and letter case are ignored, so " TRUE " reads as -1; QLocale::c() takes
    // a point as the decimal separator, matching what bytesOf writes.
    const QByteArray text = bytes().toByteArray().trimmed().toLower();
    if (text == "true" || text == "t") return -1;
    if (text == "false" || text == "f") return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QLatin1String(text), &ok);
    if (!ok) mismatch(name());
    return value;
}

bool Field::boolean() const {
    requireValue();
    const QByteArray text = bytes().toByteArray().trimmed().toLower();
    if (text == "true" || text == "t") return true;
    if (text == "false" || text == "f") return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(QLatin1String(text), &ok);
    if (!ok) mismatch(name());
    // Any parsable nonzero number is true: "2.5" and "-1" give true, "0.0" gives false, and "yes"
    // raises TypeMismatch.
    return value != 0;
}

// ---- Recordset ----

namespace {
// Only a plain identifier, optionally with one schema prefix, counts as a table: "sales.orders"
// becomes SELECT * FROM sales.orders, while "orders o" or a quoted name runs as written.
bool isTableName(const QString& source) {
    static const QRegularExpression name(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?\\s*$"));
    return name.match(source).hasMatch();
}
}  // namespace

Recordset::Recordset() : d(std::make_unique<RecordsetPrivate>()) {}

Recordset::~Recordset() = default;

State Recordset::state() const {
    return d->open ? State::Open : State::Closed;
}

const QString& Recordset::source() const {
    return d->source;
}

CursorType Recordset::cursorType() const {
    return d->cursorType;
}

LockType Recordset::lockType() const {
    return d->lockType;
}

void Recordset::open(const QString& source, Connection& connection, CursorType cursorType,
                     LockType lockType, const QVariantList& parameters) {
    if (d->open)
        throw Error(
            errors::ObjectOpen,
            QStringLiteral("A operação não é permitida com o conjunto de registros aberto."));
    if (connection.state() != State::Open)
        throw Error(errors::ObjectClosed,
                    QStringLiteral("A operação não é permitida com a conexão fechada."));
    const QString sql =
        isTableName(source) ? QStringLiteral("SELECT * FROM ") + source.trimmed() : source;
    QStringList names;
    RowStore rows;
    // The locals leave the set untouched if fetch throws; a false result means the command ran but
    // returned no rows, and the set stays closed.
    if (!ConnectionPrivate::get(connection)->fetch(sql, parameters, names, rows)) return;
    // recordCount and bookmarks are qint32, so rows beyond its maximum could not be numbered.
    if (rows.rows() > std::size_t(std::numeric_limits<qint32>::max()))
        throw Error(
            errors::CannotConvert,
            QStringLiteral("O comando devolveu linhas demais para um conjunto de registros."));
    d->names = std::move(names);
    d->index.clear();
    // Duplicate names, as from a join, keep their first position: columns "id" and "ID" both
    // resolve to index 0 for either spelling.
    for (int i = 0; i < d->names.size(); ++i) {
        const QString key = d->names[i].toCaseFolded();
        if (!d->index.contains(key)) d->index.insert(key, i);
    }
    d->rows = std::move(rows);
    d->source = source;
    d->cursorType = cursorType;
    d->lockType = lockType;
    // Position 0 is the first row, or both EOF and BOF on an empty result.
    d->position = 0;
    d->open = true;
}

void Recordset::close() {
    d->requireOpen();
    d->open = false;
    // Assigning a fresh store frees the fetched blocks.
    d->rows = RowStore();
    d->names.clear();
    d->index.clear();
    d->position = 0;
}

void RecordsetPrivate::requireOpen() const {
    if (!open)
        throw Error(
            errors::ObjectClosed,
            QStringLiteral("A operação não é permitida com o conjunto de registros fechado."));
}

void RecordsetPrivate::requireCurrent() const {
    requireOpen();
    if (eof() || bof())
        throw Error(errors::NoCurrentRow,
                    QStringLiteral("Não há registro atual: o conjunto está no início ou no fim."));
}

bool Recordset::eof() const {
    d->requireOpen();
    return d->eof();
}

bool Recordset::bof() const {
    d->requireOpen();
    return d->bof();
}

void Recordset::moveFirst() {
    d->requireOpen();
    // This branch only throws: an empty set is at BOF and EOF, so requireCurrent fails.
    if (d->rows.rows() == 0) d->requireCurrent();
    d->position = 0;
}

void Recordset::moveLast() {
    d->requireOpen();
    if (d->rows.rows() == 0) d->requireCurrent();
    d->position = qint64(d->rows.rows()) - 1;
}

void Recordset::moveNext() {
    // eof() also checks that the set is open. From the last row the position moves to rows(),
    // where EOF turns true; only a move from there raises.
    if (eof()) d->requireCurrent();
    ++d->position;
}

void Recordset::movePrevious() {
    // From the first row the position becomes -1, which is BOF.
    if (bof()) d->requireCurrent();
    --d->position;
}

qint32 Recordset::bookmark() const {
    d->requireCurrent();
    // Fits in qint32 because open refuses more rows than its maximum.
    return qint32(d->position + 1);
}

void Recordset::setBookmark(qint32 bookmark) {
    d->requireOpen();
    // Valid bookmarks run from 1 to recordCount; 3 on a three-row set gives position 2.
    if (bookmark < 1 || qint64(bookmark) > qint64(d->rows.rows()))
        throw Error(errors::BadBookmark,
                    QStringLiteral("O indicador %1 não é válido.").arg(bookmark));
    d->position = bookmark - 1;
}

qint32 Recordset::recordCount() const {
    d->requireOpen();
    return qint32(d->rows.rows());
}

int Recordset::fieldCount() const {
    d->requireOpen();
    return int(d->names.size());
}

QString Recordset::fieldName(int index) const {
    d->requireOpen();
    if (index < 0 || index >= d->names.size())
        throw Error(errors::NoSuchField, QStringLiteral("Não há campo na posição %1.").arg(index));
    return d->names[index];
}

int RecordsetPrivate::indexOf(const QString& name) const {
    const auto it = index.constFind(name.toCaseFolded());
    if (it == index.constEnd())
        throw Error(
            errors::NoSuchField,
            QStringLiteral("O campo \"%1\" não existe no conjunto de registros.").arg(name));
    return *it;
}

Field Recordset::field(const QString& name) const {
    d->requireOpen();
    // The name is resolved before the row check, so an unknown name reports NoSuchField even at
    // EOF.
    const int index = d->indexOf(name);
    d->requireCurrent();
    return Field(d.get(), d->position, index);
}

Field Recordset::field(int index) const {
    // Called only for its open and range checks; the name it returns is discarded.
    fieldName(index);
    d->requireCurrent();
    return Field(d.get(), d->position, index);
}

Field Recordset::at(qint32 row, int index) const {
    fieldName(index);
    // Rows count from 0 here, unlike bookmarks, and the current position is left unchanged.
    if (row < 0 || qint64(row) >= qint64(d->rows.rows()))
        throw Error(errors::BadBookmark, QStringLiteral("Não há linha %1.").arg(row));
    return Field(d.get(), row, index);
}

}  // namespace platform::db
