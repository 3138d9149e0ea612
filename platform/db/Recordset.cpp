#include "platform/db/Recordset.h"

#include "platform/db/Error.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

namespace platform::db {

// ---- Field ----

void Field::requireValue() const {
    if (cell_.null)
        throw Error(errors::InvalidUseOfNull,
                    QStringLiteral("Uso inválido de nulo (campo \"%1\").").arg(*name_));
}

QString Field::text() const {
    requireValue();
    return QString::fromUtf8(cell_.data, qsizetype(cell_.size));
}

QVariant Field::value() const {
    if (cell_.null) return {};
    return QString::fromUtf8(cell_.data, qsizetype(cell_.size));
}

namespace {
[[noreturn]] void mismatch(const QString& name) {
    throw Error(errors::TypeMismatch,
                QStringLiteral("Tipos incompatíveis (campo \"%1\").").arg(name));
}
}  // namespace

double Field::number() const {
    requireValue();
    const QByteArray text = QByteArray(cell_.data, qsizetype(cell_.size)).trimmed().toLower();
    if (text == "true" || text == "t") return -1;
    if (text == "false" || text == "f") return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QLatin1String(text), &ok);
    if (!ok) mismatch(*name_);
    return value;
}

bool Field::boolean() const {
    requireValue();
    const QByteArray text = QByteArray(cell_.data, qsizetype(cell_.size)).trimmed().toLower();
    if (text == "true" || text == "t") return true;
    if (text == "false" || text == "f") return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(QLatin1String(text), &ok);
    if (!ok) mismatch(*name_);
    return value != 0;
}

// ---- Recordset ----

namespace {
bool isTableName(const QString& source) {
    static const QRegularExpression name(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?\\s*$"));
    return name.match(source).hasMatch();
}
}  // namespace

void Recordset::open(const QString& source, Connection& connection, CursorType cursorType,
                     LockType lockType, const QVariantList& parameters) {
    if (open_)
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
    if (!connection.fetch(sql, parameters, names, rows)) return;
    if (rows.rows() > std::size_t(std::numeric_limits<qint32>::max()))
        throw Error(
            errors::CannotConvert,
            QStringLiteral("O comando devolveu linhas demais para um conjunto de registros."));
    names_ = std::move(names);
    index_.clear();
    for (int i = 0; i < names_.size(); ++i) {
        const QString key = names_[i].toCaseFolded();
        if (!index_.contains(key)) index_.insert(key, i);
    }
    rows_ = std::move(rows);
    source_ = source;
    cursorType_ = cursorType;
    lockType_ = lockType;
    position_ = 0;
    open_ = true;
}

void Recordset::close() {
    requireOpen();
    open_ = false;
    rows_ = RowStore();
    names_.clear();
    index_.clear();
    position_ = 0;
}

void Recordset::requireOpen() const {
    if (!open_)
        throw Error(
            errors::ObjectClosed,
            QStringLiteral("A operação não é permitida com o conjunto de registros fechado."));
}

void Recordset::requireCurrent() const {
    requireOpen();
    if (eof() || bof())
        throw Error(errors::NoCurrentRow,
                    QStringLiteral("Não há registro atual: o conjunto está no início ou no fim."));
}

bool Recordset::eof() const {
    requireOpen();
    return position_ >= qint64(rows_.rows());
}

bool Recordset::bof() const {
    requireOpen();
    return position_ < 0 || rows_.rows() == 0;
}

void Recordset::moveFirst() {
    requireOpen();
    if (rows_.rows() == 0) requireCurrent();
    position_ = 0;
}

void Recordset::moveLast() {
    requireOpen();
    if (rows_.rows() == 0) requireCurrent();
    position_ = qint64(rows_.rows()) - 1;
}

void Recordset::moveNext() {
    if (eof()) requireCurrent();
    ++position_;
}

void Recordset::movePrevious() {
    if (bof()) requireCurrent();
    --position_;
}

qint32 Recordset::bookmark() const {
    requireCurrent();
    return qint32(position_ + 1);
}

void Recordset::setBookmark(qint32 bookmark) {
    requireOpen();
    if (bookmark < 1 || qint64(bookmark) > qint64(rows_.rows()))
        throw Error(errors::BadBookmark,
                    QStringLiteral("O indicador %1 não é válido.").arg(bookmark));
    position_ = bookmark - 1;
}

qint32 Recordset::recordCount() const {
    requireOpen();
    return qint32(rows_.rows());
}

int Recordset::fieldCount() const {
    requireOpen();
    return int(names_.size());
}

QString Recordset::fieldName(int index) const {
    requireOpen();
    if (index < 0 || index >= names_.size())
        throw Error(errors::NoSuchField, QStringLiteral("Não há campo na posição %1.").arg(index));
    return names_[index];
}

int Recordset::indexOf(const QString& name) const {
    const auto it = index_.constFind(name.toCaseFolded());
    if (it == index_.constEnd())
        throw Error(
            errors::NoSuchField,
            QStringLiteral("O campo \"%1\" não existe no conjunto de registros.").arg(name));
    return *it;
}

Field Recordset::field(const QString& name) const {
    requireOpen();
    const int index = indexOf(name);
    requireCurrent();
    return Field(rows_.cell(std::size_t(position_), index), names_[index]);
}

Field Recordset::field(int index) const {
    fieldName(index);
    requireCurrent();
    return Field(rows_.cell(std::size_t(position_), index), names_[index]);
}

Field Recordset::at(qint32 row, int index) const {
    fieldName(index);
    if (row < 0 || qint64(row) >= qint64(rows_.rows()))
        throw Error(errors::BadBookmark, QStringLiteral("Não há linha %1.").arg(row));
    return Field(rows_.cell(std::size_t(row), index), names_[index]);
}

}  // namespace platform::db
