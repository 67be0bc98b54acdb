#pragma once

#include "wg_netlink.h"

#include <QString>

// The newest handshake of a WireGuard interface, read without starting a process: from the
// userspace implementation's socket when the interface has one, else from the kernel.
class HandshakeReader {
public:
    explicit HandshakeReader(QString interfaceName)
        : m_interfaceName(std::move(interfaceName)) {}

    // Seconds since the epoch, 0 before the first handshake. Throws std::runtime_error.
    qint64 latestHandshake();

private:
    QString m_interfaceName;
    WgNetlink::Client m_netlink;
};
