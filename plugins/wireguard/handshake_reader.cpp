#include "handshake_reader.h"

#include "wg_uapi.h"

#include <QFileInfo>

qint64 HandshakeReader::latestHandshake() {
    const QString socket = WgUapi::socketPath(m_interfaceName);
    if (!QFileInfo::exists(socket)) return m_netlink.latestHandshake(m_interfaceName);
    try {
        return WgUapi::queryLatestHandshake(socket);
    } catch (const std::exception&) {
        // A socket left behind by a wireguard-go that ended: the kernel may hold the device now.
        if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) throw;
        return m_netlink.latestHandshake(m_interfaceName);
    }
}
