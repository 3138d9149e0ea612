#pragma once
// Small text helpers of the launcher.

#include "common/Text.h"

#include <QString>

namespace qv {

using common::trimBlanks;

// The text up to, not including, its first NUL character (the whole text when it has none).
QString CortaNulo(const QString& text);

}  // namespace qv
