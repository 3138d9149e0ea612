#pragma once
// Text helpers shared by the launcher and the selector library.

#include <QString>

namespace common {

// Removes leading and trailing blanks (spaces only; tabs and other white space stay).
QString trimBlanks(const QString& text);

}  // namespace common
