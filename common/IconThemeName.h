#pragma once
// The freedesktop icon theme whose pictures the launcher and the selector show (Debian package
// oxygen-icon-theme); where it is missing, each shows pictures of its own.

#include <QStringView>

namespace common {

inline constexpr QStringView kIconTheme = u"oxygen";

}  // namespace common
