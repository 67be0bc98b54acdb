#pragma once

#include <QIcon>

// The app's own icon: the one the package puts in the icon theme under the app's identifier,
// else the brand badge the app carries (a build run from its tree).
namespace AppIcon {

inline constexpr auto badgeResource = ":/qt/qml/Pelmora/assets/brand/pelmora_badge.svg";

QIcon icon();

} // namespace AppIcon
