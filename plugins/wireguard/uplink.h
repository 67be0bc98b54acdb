#pragma once

#include <QString>

#include <optional>

// Whether the network the tunnel's own packets leave by is there: the route the kernel picks for
// the exit's address, with the mark the WireGuard device puts on what it sends, goes out through a
// link other than the tunnel that is up with its carrier. Read through rtnetlink.
namespace Uplink {

// endpoint: the pinned numeric "host:port" (or "[v6]:port"); mark: the device's firewall mark,
// 0 for none.
bool present(const QString& endpoint, quint32 mark, const QString& tunnelInterface);
// The device's firewall mark as `wg show INTERFACE fwmark` prints it; none when it cannot be read.
std::optional<quint32> deviceMark(const QString& wgPath, const QString& interfaceName);
// "0xca6c" or "off" (0); none for anything else.
std::optional<quint32> parseMark(const QByteArray& text);

} // namespace Uplink
