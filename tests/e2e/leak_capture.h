#pragma once

#include <QString>
#include <QStringList>

// Every IP packet crossing one interface, in and out, from opening until read: a packet socket
// sees what leaves after the firewall and what arrives before it.
class LeakCapture {
public:
    // Throws std::runtime_error when the socket cannot be opened.
    explicit LeakCapture(const QString& interfaceName);
    ~LeakCapture();
    LeakCapture(const LeakCapture&) = delete;
    LeakCapture& operator=(const LeakCapture&) = delete;

    struct Packet {
        bool outgoing = false;
        bool v6 = false;
        int protocol = 0; // 6 TCP, 17 UDP, 1 ICMP, 58 ICMPv6
        QString source;
        QString destination;
        int sourcePort = 0;
        int destinationPort = 0;
        int icmpType = -1;
        QString describe() const;
    };

    // What has arrived since the last call.
    QList<Packet> take();

private:
    int m_fd = -1;
};

// The packets that are neither the flow to the endpoint (address and UDP port) nor traffic the
// kill switch lets through on the local link: local networks, DHCP, DHCPv6, neighbour discovery.
QStringList leaksOf(const QList<LeakCapture::Packet>& packets, const QString& endpointAddress,
                    int endpointPort);
