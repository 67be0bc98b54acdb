#pragma once

#include <QByteArrayView>
#include <QString>

// The cross-platform userspace interface of WireGuard implementations such as wireguard-go: a
// unix socket per device that answers "get=1" with key=value lines.
namespace WgUapi {

// /var/run/wireguard/<interface>.sock
QString socketPath(const QString& interfaceName);
// The newest "last_handshake_time_sec" of a complete "get=1" answer, 0 when no peer has had a
// handshake. Throws std::runtime_error for an incomplete answer or a nonzero errno.
qint64 latestHandshake(QByteArrayView answer);
// Asks the device at socketPath; throws std::runtime_error when it cannot.
qint64 queryLatestHandshake(const QString& socketPath);

} // namespace WgUapi
