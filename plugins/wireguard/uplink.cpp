/*
 * Asks the kernel which interface would carry a packet to the tunnel's exit, then checks that this
 * link is up. present() chains the steps: resolve the endpoint to an address, look up its route
 * with the mark, rule out the tunnel's own interface, read the link flags. deviceMark() runs the
 * wg tool and hands its output to parseMark(), which yields the mark a caller can pass to
 * present(). No state is kept between calls, and a failed step comes back as 0, false or nullopt.
 */
#include "uplink.h"

#include "kill_switch.h"
#include "owned_fd.h"

#include <QProcess>

#include <arpa/inet.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int wgTimeoutMs = 5000;

// Writes at the aligned end of the message and grows nlmsg_len to match, so calls can follow one
// another. The buffer behind header must have the room: an IPv4 request grows from 28 to 36 bytes
// with the address and to 44 with the mark.
void addAttribute(nlmsghdr* header, unsigned short type, const void* data, size_t size) {
    auto* attribute =
        reinterpret_cast<rtattr*>(reinterpret_cast<char*>(header) + NLMSG_ALIGN(header->nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = RTA_LENGTH(size);
    std::memcpy(RTA_DATA(attribute), data, size);
    header->nlmsg_len = NLMSG_ALIGN(header->nlmsg_len) + RTA_ALIGN(attribute->rta_len);
}

// The output interface the kernel picks for the numeric address with the mark; 0 without a route.
int routeInterface(const QString& address, quint32 mark) {
    // Big enough for either family; an IPv4 address fills the first four bytes, which is why
    // RTA_DST is given a size by family.
    in6_addr destination{};
    const QByteArray text = address.toLatin1();
    const bool v4 = ::inet_pton(AF_INET, text.constData(), &destination) == 1;
    if (!v4 && ::inet_pton(AF_INET6, text.constData(), &destination) != 1) return 0;
    const OwnedFd netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (netlink.fd() < 0) return 0;
    // Without a limit, recv() could block the caller for good if no reply came.
    const timeval limit{1, 0};
    ::setsockopt(netlink.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    alignas(nlmsghdr) char request[256] = {};
    auto* header = reinterpret_cast<nlmsghdr*>(request);
    header->nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    header->nlmsg_type = RTM_GETROUTE;
    header->nlmsg_flags = NLM_F_REQUEST;
    header->nlmsg_seq = 1;
    auto* route = static_cast<rtmsg*>(NLMSG_DATA(header));
    route->rtm_family = v4 ? AF_INET : AF_INET6;
    route->rtm_dst_len = v4 ? 32 : 128;
    addAttribute(header, RTA_DST, &destination, v4 ? sizeof(in_addr) : sizeof(in6_addr));
    // The mark takes part in policy routing, so leaving it out could find the route of ordinary
    // traffic, which may be the tunnel itself.
    if (mark != 0) addAttribute(header, RTA_MARK, &mark, sizeof mark);
    if (::send(netlink.fd(), request, header->nlmsg_len, 0) < 0) return 0;
    alignas(nlmsghdr) char reply[4096];
    const ssize_t got = ::recv(netlink.fd(), reply, sizeof reply, 0);
    if (got <= 0) return 0;
    int left = int(got);
    for (auto* answer = reinterpret_cast<nlmsghdr*>(reply); NLMSG_OK(answer, left);
         answer = NLMSG_NEXT(answer, left)) {
        // An error (no route: ENETUNREACH) ends the answer.
        if (answer->nlmsg_type != RTM_NEWROUTE) return 0;
        int length = int(RTM_PAYLOAD(answer));
        for (auto* attribute = RTM_RTA(static_cast<rtmsg*>(NLMSG_DATA(answer))); RTA_OK(attribute, length);
             attribute = RTA_NEXT(attribute, length))
            if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(int))
                return *static_cast<const int*>(RTA_DATA(attribute));
    }
    return 0;
}

// Up and with its carrier (IFF_RUNNING follows the link's operational state).
bool running(int index) {
    ifreq request{};
    if (!::if_indextoname(unsigned(index), request.ifr_name)) return false;
    const OwnedFd probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (probe.fd() < 0 || ::ioctl(probe.fd(), SIOCGIFFLAGS, &request) != 0) return false;
    return (request.ifr_flags & IFF_UP) && (request.ifr_flags & IFF_RUNNING);
}

} // namespace

namespace Uplink {

bool present(const QString& endpoint, quint32 mark, const QString& tunnelInterface) {
    QString address;
    try {
        address = KillSwitch::resolveEndpoint(endpoint).first;
    } catch (const std::exception&) {
        return false;
    }
    const int index = routeInterface(address, mark);
    // if_nametoindex() gives 0 for a tunnel that does not exist, which cannot equal an index above
    // 0, so a missing tunnel rules nothing out.
    return index > 0 && index != int(::if_nametoindex(tunnelInterface.toLatin1().constData())) &&
           running(index);
}

// "0xca6c\n" is trimmed, loses its prefix and is read in base 16 as 51820; without the prefix the
// text is read as decimal. Empty text fails the conversion and gives nullopt, which keeps it apart
// from "off".
std::optional<quint32> parseMark(const QByteArray& text) {
    const QByteArray value = text.trimmed();
    if (value == "off") return 0;
    bool ok = false;
    const quint32 mark = value.startsWith("0x") ? value.mid(2).toUInt(&ok, 16) : value.toUInt(&ok);
    return ok ? std::optional<quint32>(mark) : std::nullopt;
}

std::optional<quint32> deviceMark(const QString& wgPath, const QString& interfaceName) {
    QProcess process;
    process.start(wgPath, {QStringLiteral("show"), interfaceName, QStringLiteral("fwmark")});
    // Also false when wg could not be started. The second wait collects the killed process, so the
    // call can block for twice the timeout at worst.
    if (!process.waitForFinished(wgTimeoutMs)) {
        process.kill();
        process.waitForFinished(wgTimeoutMs);
        return std::nullopt;
    }
    // The exit code means something just for a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return parseMark(process.readAllStandardOutput());
}

} // namespace Uplink
