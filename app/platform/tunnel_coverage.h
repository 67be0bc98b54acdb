#pragma once
// Which tunnels get the kill switch: only those that route every address into the tunnel. Built
// into the core library too, so the app and the root-run helper decide alike.

#include <QString>
#include <QStringList>

// True when the prefixes (AllowedIPs entries, "address/length" or a bare address) together
// cover the whole IPv4 space and the whole IPv6 space, however they are split up. An entry that
// is not a prefix covers nothing.
bool coversAllAddresses(const QStringList& prefixes);
// The same for one family only: every IPv4 (v6 false) or every IPv6 address.
bool coversFamily(const QStringList& prefixes, bool v6);

// The same for a wg-quick text: the AllowedIPs of all its peers together.
bool carriesAllTraffic(const QString& wgQuickConfig);

// How the tunnel's state names its coverage: "full" or "split", empty without a tunnel.
namespace TunnelCoverage {
inline constexpr auto key = "coverage";
inline constexpr auto full = "full";
inline constexpr auto split = "split";
// The state's value for a tunnel that carries all traffic or not.
inline QString of(bool carriesAll) {
    return QString::fromLatin1(carriesAll ? full : split);
}
} // namespace TunnelCoverage
