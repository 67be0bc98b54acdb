#pragma once

// Where the tunnel service takes programs outside the VPN on the system bus: beside the tunnel's
// own object, with an interface of its own.
namespace ExcludedBus {

inline constexpr auto objectPath = "/com/brantlow/dovuvevude/Tunnel/Excluded";
inline constexpr auto interfaceName = "com.brantlow.dovuvevude.Excluded1";
// Exclude(h pidfd): moves the process the pidfd stands for into the excluded group.
inline constexpr auto excludeMethod = "Exclude";
// Excluded() -> aa{sv}: {"pid": x, "command": s} of every process in the group.
inline constexpr auto listMethod = "Excluded";

} // namespace ExcludedBus
