#pragma once
// Small text helpers of the launcher.

#include <QString>

namespace qv {

// Removes leading and trailing blanks (spaces only; tabs and other white space stay).
QString trimBlanks(const QString& text);

// The text up to, not including, its first NUL character (the whole text when it has none).
QString CortaNulo(const QString& texto);

}  // namespace qv
