#include "handshake_reader.h"

#include "wg_uapi.h"

#include <QFileInfo>

qint64 HandshakeReader::latestHandshake() {
    const QString socket = WgUapi::socketPath(m_interfaceName);
    if (QFileInfo::exists(socket)) return WgUapi::queryLatestHandshake(socket);
    return m_netlink.latestHandshake(m_interfaceName);
}
