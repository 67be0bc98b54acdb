#pragma once

#include <QString>

#include <optional>

// Drops a WireGuard interface's sessions so that its next packet starts a new handshake at once:
// the peers are set again from the interface's own configuration. The kernel then holds no
// handshake for them until the exit really answers one, so a renewal never reads as a handshake.
class PeerRenewal {
public:
    struct Transfer {
        qint64 received = 0;
        qint64 sent = 0;
    };

    PeerRenewal(QString interfaceName, QString wgPath);
    // The bytes received from and sent to all peers; none when the interface cannot be read.
    std::optional<Transfer> transfer() const;
    // Whether the peers were set again and a keepalive sent to each.
    bool renew() const;

private:
    bool wg(const QStringList& arguments, QByteArray* output = nullptr, const QByteArray& input = {}) const;

    QString m_interfaceName;
    QString m_wg;
};
