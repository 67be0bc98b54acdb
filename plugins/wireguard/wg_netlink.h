#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A small reader of the kernel WireGuard device over generic netlink: it resolves the
// "wireguard" family once and asks for one device's peers (WG_CMD_GET_DEVICE).
namespace WgNetlink {

// The messages, built and read apart from any socket so they can be checked byte by byte.
QByteArray familyRequest(quint32 sequence, const QByteArray& familyName);
QByteArray deviceRequest(quint16 family, quint32 sequence, const QString& interfaceName);

// What one received buffer says; a reply may take several buffers until `done`.
struct Reply {
    bool done = false;
    int error = 0; // a negative errno from the kernel, 0 when none
    std::optional<quint16> family;
    // The newest peer handshake in the buffer, in seconds since the epoch (0: none yet).
    qint64 latestHandshake = 0;
};
// Messages whose sequence number is not `sequence` are left out; a malformed buffer throws
// std::runtime_error.
Reply parse(const QByteArray& buffer, quint32 sequence);

class Client {
public:
    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    // The family's id, or nullopt when the kernel has no such family.
    std::optional<quint16> resolveFamily(const QByteArray& familyName);
    // Seconds since the epoch of the newest handshake of the device's peers, 0 when there was
    // none. Throws std::runtime_error when the device cannot be read.
    qint64 latestHandshake(const QString& interfaceName);

private:
    void open();
    void close();
    Reply exchange(const QByteArray& request, quint32 sequence);

    int m_fd = -1;
    quint32 m_sequence = 0;
    std::optional<quint16> m_wireguard;
};

} // namespace WgNetlink
