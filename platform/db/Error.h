#pragma once
// Failures of the database layer: a number and a description, raised as an exception.
//
// Every failure carries one number of the table below, whatever engine produced it, so that callers
// can act on the number alone (numbered as the classic data-access library numbers them).
//
// | Number       | Hex      | Failure                                                           |
// |--------------|----------|-------------------------------------------------------------------|
// | -2147467259  | 80004005 | the database or a table is busy or locked by another connection:  |
// |              |          | SQLite 5 (busy) and 6 (locked); PostgreSQL 55P03 (lock not        |
// |              |          | available), 40P01 (deadlock), 40001 (serialization failure);      |
// |              |          | ODBC SQLSTATE 40001, 40P01, 55P03, and a general error (HY000)    |
// |              |          | whose text tells a lock time-out, deadlock or busy resource       |
// | -2147217871  | 80040E31 | the command got no answer within the connection's Command Timeout |
// |              |          | (a cancel request went to the server), or it was cancelled        |
// |              |          | (Connection::cancel; PostgreSQL 57014; ODBC HYT00, HYT01, HY008,  |
// |              |          | 57014; SQLite interrupted)                                        |
// | -2146824579  | 800A0E7D | the connection is lost: the server ended it or stopped answering  |
// |              |          | (PostgreSQL: the connection went bad, 57P01-57P03; ODBC: 08S01,   |
// |              |          | 08003, 08007 or the connection reported dead). The next command   |
// |              |          | opens the connection again; when that fails, or while a           |
// |              |          | transaction open at the loss is not ended, it raises this number  |
// |              |          | again                                                             |
// | -2147217900  | 80040E14 | a syntax error, or any other error the engine reports for the     |
// |              |          | command (SQLite 1 and codes not named here; PostgreSQL classes    |
// |              |          | 42 and others not named here; ODBC 42000, 42601 ...)              |
// | -2147217865  | 80040E37 | the table does not exist (SQLite "no such table"; PostgreSQL      |
// |              |          | 42P01; ODBC 42S02, S0002, 42P01)                                  |
// | -2147217904  | 80040E10 | a column does not exist (SQLite "no such column"; PostgreSQL      |
// |              |          | 42703; ODBC 42S22, S0022, 42703)                                  |
// | -2147217911  | 80040E09 | permission denied (SQLite 3, 8, 23; PostgreSQL 42501; ODBC 42501) |
// | -2147217873  | 80040E2F | a constraint was violated (SQLite 19; PostgreSQL and ODBC class   |
// |              |          | 23)                                                               |
// | -2147217913  | 80040E07 | a value cannot be converted (SQLite 20; PostgreSQL and ODBC class |
// |              |          | 22)                                                               |
// | -2147217843  | 80040E4D | the server refused the user name or password (PostgreSQL and ODBC |
// |              |          | class 28, "password authentication failed")                       |
// | -2147217770  | 80040E96 | the database cannot be reached or opened: a missing SQLite file,  |
// |              |          | a file that is not a database (SQLite 14, 26), a server that does |
// |              |          | not answer the opening within Connect Timeout, other class 08     |
// |              |          | states, an ODBC driver or data source that cannot be loaded       |
// | -2147217906  | 80040E0E | the bookmark names no row of the record set                       |
// | -2146825287  | 800A0BB9 | a malformed connection string or an argument out of range         |
// | -2146824582  | 800A0E7A | the connection string names an unknown provider                   |
// | -2146824584  | 800A0E78 | the operation needs an open object and the object is closed       |
// | -2146824583  | 800A0E79 | the operation needs a closed object and the object is open        |
// | -2146825267  | 800A0BCD | there is no current row (at the beginning or the end)             |
// | -2146825023  | 800A0CC1 | no field of that name                                             |
// | 94           |          | a null value read as text, number or boolean                      |
// | 13           |          | a value read as a number or boolean that is neither               |
//
// Descriptions are the engine's own text where the engine produced the failure, otherwise a
// Portuguese text of this layer, always on one line (it goes into one-line logs). No value of a
// connection's string (nor the user name or password given to open) appears in a description.
//
// Thread: a value; any thread.

#include "platform/Export.h"

#include <QString>

#include <exception>
#include <memory>

namespace platform::db {

namespace errors {
inline constexpr qint32 Locked = -2147467259;
inline constexpr qint32 CommandTimeout = -2147217871;
inline constexpr qint32 ConnectionLost = -2146824579;
inline constexpr qint32 CommandError = -2147217900;
inline constexpr qint32 NoSuchTable = -2147217865;
inline constexpr qint32 NoSuchColumn = -2147217904;
inline constexpr qint32 PermissionDenied = -2147217911;
inline constexpr qint32 ConstraintViolated = -2147217873;
inline constexpr qint32 CannotConvert = -2147217913;
inline constexpr qint32 AuthenticationFailed = -2147217843;
inline constexpr qint32 CannotConnect = -2147217770;
inline constexpr qint32 BadBookmark = -2147217906;
inline constexpr qint32 InvalidArgument = -2146825287;
inline constexpr qint32 UnknownProvider = -2146824582;
inline constexpr qint32 ObjectClosed = -2146824584;
inline constexpr qint32 ObjectOpen = -2146824583;
inline constexpr qint32 NoCurrentRow = -2146825267;
inline constexpr qint32 NoSuchField = -2146825023;
inline constexpr qint32 InvalidUseOfNull = 94;
inline constexpr qint32 TypeMismatch = 13;
}  // namespace errors

class ErrorPrivate;

// Copies share the number and description, which never change. Other libraries derive their own
// numbered failures from it, so that the fields and the text of what() live here once.
class PLATFORM_EXPORT Error : public std::exception {
public:
    Error(qint32 number, const QString& description);
    Error(const Error& other) noexcept;
    Error& operator=(const Error& other) noexcept;
    ~Error() override;

    qint32 number() const;
    const QString& description() const;
    const char* what() const noexcept override;

private:
    std::shared_ptr<const ErrorPrivate> d;
};

}  // namespace platform::db
