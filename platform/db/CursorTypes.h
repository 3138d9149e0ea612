#pragma once
// Cursor and lock types of a record set, numbered as the classic data-access library numbers them.
// The rows are a client-side snapshot whatever the types; they are kept as asked for.
//
// Thread: values; any thread.

namespace platform::db {

enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

}  // namespace platform::db
