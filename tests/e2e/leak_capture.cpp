/*
 * Records the IP packets on one network interface through a packet socket and picks out those that
 * went round the tunnel. The constructor binds the socket, and from then on the kernel queues
 * traffic until take() drains it and decodes the headers into Packet values. leaksOf() works on
 * such a list without touching the socket, so one capture can be checked against several
 * endpoints.
 */
#include "leak_capture.h"

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString addressText(int family, const unsigned char* bytes) {
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(family, bytes, text, sizeof text);
    return QString::fromLatin1(text);
}

bool localRemote(const LeakCapture::Packet& packet, const QString& remote) {
    const QByteArray text = remote.toLatin1();
    if (!packet.v6) {
        in_addr a{};
        ::inet_pton(AF_INET, text.constData(), &a);
        const quint32 h = ntohl(a.s_addr);
        return (h >> 24) == 10 || (h >> 20) == 0xac1 || (h >> 16) == 0xc0a8 || (h >> 16) == 0xa9fe ||
               (h >> 8) == 0xe00000;
    }
    in6_addr a{};
    ::inet_pton(AF_INET6, text.constData(), &a);
    return (a.s6_addr[0] == 0xfe && (a.s6_addr[1] & 0xc0) == 0x80) || (a.s6_addr[0] & 0xfe) == 0xfc ||
           (a.s6_addr[0] == 0xff && a.s6_addr[1] == 0x02);
}

} // namespace

LeakCapture::LeakCapture(const QString& interfaceName) {
    // SOCK_DGRAM strips the link header, so frame[0] in take() is the first byte of the IP header;
    // SOCK_NONBLOCK lets take() end on an empty queue.
    m_fd = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK, htons(ETH_P_ALL));
    if (m_fd < 0) throw std::runtime_error("cannot open a packet socket");
    sockaddr_ll where{};
    where.sll_family = AF_PACKET;
    where.sll_protocol = htons(ETH_P_ALL);
    where.sll_ifindex = int(::if_nametoindex(interfaceName.toLatin1().constData()));
    if (where.sll_ifindex == 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
        throw std::runtime_error("cannot capture on " + interfaceName.toStdString());
    // Asks for 4 MiB, as packets that find the queue full between two take() calls are dropped.
    int buffer = 4 << 20;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
}

LeakCapture::~LeakCapture() {
    if (m_fd >= 0) ::close(m_fd);
}

QList<LeakCapture::Packet> LeakCapture::take() {
    QList<Packet> packets;
    // Longer packets are cut at 2048 bytes, which is enough because only the headers are read.
    unsigned char frame[2048];
    for (;;) {
        sockaddr_ll from{};
        socklen_t length = sizeof from;
        const ssize_t got =
            ::recvfrom(m_fd, frame, sizeof frame, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got <= 0) break;
        Packet packet;
        packet.outgoing = from.sll_pkttype == PACKET_OUTGOING;
        const int ethertype = ntohs(from.sll_protocol);
        const unsigned char* transport = nullptr;
        if (ethertype == ETH_P_IP && got >= 20) {
            packet.protocol = frame[9];
            packet.source = addressText(AF_INET, frame + 12);
            packet.destination = addressText(AF_INET, frame + 16);
            // The low nibble counts 32-bit words: 5 gives a 20-byte header, and the ports are then
            // read only if at least 24 bytes came.
            const int header = (frame[0] & 0x0f) * 4;
            if (got >= header + 4) transport = frame + header;
        } else if (ethertype == ETH_P_IPV6 && got >= 40) {
            packet.v6 = true;
            packet.protocol = frame[6];
            packet.source = addressText(AF_INET6, frame + 8);
            packet.destination = addressText(AF_INET6, frame + 24);
            if (got >= 44) transport = frame + 40;
        } else {
            continue; // ARP and other link traffic is not IP
        }
        if (transport && (packet.protocol == IPPROTO_TCP || packet.protocol == IPPROTO_UDP)) {
            // Ports arrive high byte first: 0x23 0x82 becomes 9090.
            packet.sourcePort = (transport[0] << 8) | transport[1];
            packet.destinationPort = (transport[2] << 8) | transport[3];
        } else if (transport && (packet.protocol == IPPROTO_ICMP || packet.protocol == IPPROTO_ICMPV6)) {
            packet.icmpType = transport[0];
        }
        packets << packet;
    }
    return packets;
}

QString LeakCapture::Packet::describe() const {
    return QStringLiteral("%1 proto %2 %3:%4 -> %5:%6")
        .arg(outgoing ? QStringLiteral("out") : QStringLiteral("in"))
        .arg(protocol)
        .arg(source)
        .arg(sourcePort)
        .arg(destination)
        .arg(destinationPort);
}

QStringList leaksOf(const QList<LeakCapture::Packet>& packets, const QString& endpointAddress,
                    int endpointPort) {
    QStringList leaks;
    for (const LeakCapture::Packet& packet : packets) {
        const QString& remote = packet.outgoing ? packet.destination : packet.source;
        const int remotePort = packet.outgoing ? packet.destinationPort : packet.sourcePort;
        const int localPort = packet.outgoing ? packet.sourcePort : packet.destinationPort;
        // Addresses compare as text, so endpointAddress must be written as inet_ntop prints it,
        // lowercase and compressed for IPv6.
        const bool endpointFlow =
            packet.protocol == IPPROTO_UDP && remote == endpointAddress && remotePort == endpointPort;
        const bool dhcp = packet.protocol == IPPROTO_UDP &&
                          ((localPort == 68 && remotePort == 67) || (localPort == 546 && remotePort == 547));
        // 133 to 136 are router and neighbour solicitation and advertisement; a packet too short
        // to hold a type keeps -1 and does not match.
        const bool neighbour =
            packet.protocol == IPPROTO_ICMPV6 && packet.icmpType >= 133 && packet.icmpType <= 136;
        // Arriving packets are seen before the firewall drops them; only what left counts then.
        const bool droppedOnArrival = !packet.outgoing;
        if (endpointFlow || dhcp || neighbour || localRemote(packet, remote) || droppedOnArrival) continue;
        leaks << packet.describe();
    }
    return leaks;
}
