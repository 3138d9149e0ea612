#pragma once
// The three record-set access modes that every opener of the suite uses.

#include "platform/db/Types.h"

#include <optional>

namespace common {

using platform::db::CursorType;
using platform::db::LockType;

struct AccessMode {
    CursorType cursor;
    LockType lock;
    bool operator==(const AccessMode&) const = default;
};

// Mode 0: dynamic cursor, optimistic locks; 1: static cursor, read-only; 2: dynamic cursor,
// pessimistic locks. Any other mode opens nothing.
constexpr std::optional<AccessMode> accessMode(int mode) {
    switch (mode) {
        case 0:
            return AccessMode{CursorType::Dynamic, LockType::Optimistic};
        case 1:
            return AccessMode{CursorType::Static, LockType::ReadOnly};
        case 2:
            return AccessMode{CursorType::Dynamic, LockType::Pessimistic};
        default:
            return std::nullopt;
    }
}

}  // namespace common
