#pragma once

// Where the tunnel service answers on the system bus, and the one call the connection check makes
// of it directly: the firewall's pelmora tables, which only an administrator may read from nft.
namespace TunnelBusAddress {

inline constexpr auto serviceName = "com.brantlow.dovuvevude.Tunnel";
inline constexpr auto objectPath = "/com/brantlow/dovuvevude/Tunnel";
inline constexpr auto interfaceName = "com.brantlow.dovuvevude.Tunnel1";

// Answers a{sv}: each table in place as nft -j prints it, under its key, and the tunnel's
// endpoint ("address:port") while a tunnel is there.
inline constexpr auto firewallMethod = "Firewall";
inline constexpr auto killSwitchKey = "killSwitch";
inline constexpr auto leakGuardKey = "leakGuard";
inline constexpr auto endpointKey = "endpoint";
// Our tables are a few kilobytes; a reading past this is refused rather than cut.
inline constexpr long long firewallReplyLimit = 64 * 1024;

} // namespace TunnelBusAddress
