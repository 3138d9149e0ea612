#pragma once
// A record set: the rows of a table or of a SELECT, all fetched to the client when it opens (a
// static snapshot: later changes to the database are not seen), walked with a current-row
// position. Fields are found by name without regard to letter case and read as text, number or
// boolean, with null. Every failure raises Error (see Error.h).
//
// Thread: a record set opens on the thread of its connection; once open it holds its rows alone,
// so another thread may take it over and use it from then on.

#include "platform/Export.h"
#include "platform/db/Connection.h"
#include "platform/db/Types.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform::db {

class RecordsetPrivate;

// One value of a row: a light handle, as a model index is, to the record set's rows and the
// value's place among them. Valid while its record set stays open.
class PLATFORM_EXPORT Field {
public:
    const QString& name() const;
    bool isNull() const;
    // The value's text. A null raises 94.
    QString text() const;
    // The value as a number: a decimal text, or true (-1) and false (0). A null raises 94,
    // anything else 13.
    double number() const;
    // The value as a boolean: true/false (also t/f), or a number (0 false, any other true).
    // A null raises 94, anything else 13.
    bool boolean() const;
    // The text, or an invalid QVariant for a null.
    QVariant value() const;
    // The stored bytes (UTF-8 text, or the raw bytes of binary data), without a copy.
    QByteArrayView bytes() const;

private:
    friend class Recordset;
    Field(const RecordsetPrivate* rows, qint64 row, int column)
        : d(rows), row_(row), column_(column) {}
    void requireValue() const;

    const RecordsetPrivate* d;
    qint64 row_;
    int column_;
};

class PLATFORM_EXPORT Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    State state() const;

    // Opens over a source: a table name (letters, digits and underscores, optionally after a
    // schema and a point) reads the whole table; any other text is run as SQL, with the
    // parameters bound in order to its ? placeholders. The connection must be open; the record set
    // keeps no reference to it. A command that returns no rows runs and leaves the record set
    // closed. Throws -2146824583 when already open, and every failure of the command, after which
    // the record set stays closed.
    void open(const QString& source, Connection& connection,
              CursorType cursorType = CursorType::ForwardOnly,
              LockType lockType = LockType::ReadOnly, const QVariantList& parameters = {});
    // Throws -2146824584 when not open.
    void close();

    // Position. Past the last row EOF is true, before the first BOF; an empty set has both.
    bool eof() const;
    bool bof() const;
    // Each raises -2146825267 when there is no row to move to (MoveNext at EOF, MovePrevious at
    // BOF, MoveFirst or MoveLast on an empty set).
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // The current row's bookmark: its position counted from 1. Raises -2146825267 at BOF or EOF.
    qint32 bookmark() const;
    // Moves to the row of the bookmark; one that names no row raises -2147217906.
    void setBookmark(qint32 bookmark);

    qint32 recordCount() const;

    int fieldCount() const;
    QString fieldName(int index) const;
    // A field of the current row, by name (without regard to case) or by position from 0. An
    // unknown name or position raises -2146825023; no current row, -2146825267.
    Field field(const QString& name) const;
    Field field(int index) const;
    // A field of any row (counted from 0) without moving; for views that show every row.
    Field at(qint32 row, int index) const;

    const QString& source() const;
    CursorType cursorType() const;
    LockType lockType() const;

private:
    const std::unique_ptr<RecordsetPrivate> d;
};

}  // namespace platform::db
