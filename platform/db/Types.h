#pragma once
// The small enumerations of the database layer's classes, numbered as the classic data-access
// library numbers them.

namespace platform::db {

// The engine that a connection string names (see Connection.h).
enum class Provider { SQLite, PostgreSQL, Odbc };

// Whether a connection or a record set is open.
enum class State { Closed = 0, Open = 1 };

// Rows are always fetched to the client; the location is kept as set.
enum class CursorLocation { Server = 2, Client = 3 };

// Cursor and lock types of a record set. The rows are a client-side snapshot whatever the types;
// they are kept as asked for.
enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

}  // namespace platform::db
