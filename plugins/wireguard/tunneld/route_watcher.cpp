/*
 * Turns kernel notices about links, addresses and routes into a single changed() signal, and holds
 * the means to revive a tunnel afterwards. Notices arrive on a non-blocking rtnetlink socket;
 * read() drains it, drops what concerns the tunnel's own interface or a route table other than
 * main, and restarts a timer whose end is the signal. RoamNudge is independent of that path: it
 * runs the wg tool and waits for it, so its calls block the thread they are made on.
 */
#include "route_watcher.h"

#include "tunnel_log.h"

#include <QProcess>
#include <QStandardPaths>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A change comes as a burst (address, then routes); one nudge after it has settled.
constexpr auto settleTime = 200ms;
constexpr int wgTimeoutMs = 5000;

// The route's output interface, or 0 without one.
int outputInterface(const nlmsghdr* header) {
    // RTA_NEXT subtracts each attribute's size from this, which is what ends the walk at the
    // message's end.
    int length = int(RTM_PAYLOAD(header));
    for (auto* attribute = RTM_RTA(static_cast<const rtmsg*>(NLMSG_DATA(header))); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length))
        if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(int))
            return *static_cast<const int*>(RTA_DATA(attribute));
    // Interface indexes start at 1, so 0 matches no real interface. Multipath routes land here
    // too, as they keep their interfaces in another attribute.
    return 0;
}

} // namespace

RouteWatcher::RouteWatcher(QString tunnelInterface, QObject* parent)
    : QObject(parent)
    , m_tunnelInterface(std::move(tunnelInterface)) {
    // Non-blocking, because read() calls recv until the queue is empty and would otherwise hang on
    // the last call.
    m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups =
        RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here.
        if (m_fd >= 0) ::close(m_fd);
        throw std::runtime_error("cannot watch the routes through rtnetlink");
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleTime);
    connect(&m_settle, &QTimer::timeout, this, &RouteWatcher::changed);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &RouteWatcher::read);
}

RouteWatcher::~RouteWatcher() {
    // The notifier goes first: it must not watch a descriptor that is closed, or whose number has
    // been given to something else.
    m_notifier.reset();
    ::close(m_fd);
}

void RouteWatcher::read() {
    // Looked up on each read, since an interface that is made again gets a new index. While it
    // does not exist this is 0, which no link or address carries, so all of their notices count.
    const int tunnel = int(::if_nametoindex(m_tunnelInterface.toLatin1().constData()));
    alignas(nlmsghdr) char buffer[16384];
    bool relevant = false;
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        // An empty queue gives -1 with EAGAIN, the usual way out.
        if (got <= 0) break;
        int left = int(got);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            switch (header->nlmsg_type) {
            case RTM_NEWROUTE:
            case RTM_DELROUTE:
                // The tunnel's own table (wg-quick's policy routing) and its own routes are not the
                // network.
                relevant |= static_cast<const rtmsg*>(NLMSG_DATA(header))->rtm_table == RT_TABLE_MAIN &&
                            outputInterface(header) != tunnel;
                break;
            case RTM_NEWADDR:
            case RTM_DELADDR:
                relevant |= int(static_cast<const ifaddrmsg*>(NLMSG_DATA(header))->ifa_index) != tunnel;
                break;
            case RTM_NEWLINK:
            case RTM_DELLINK:
                relevant |= static_cast<const ifinfomsg*>(NLMSG_DATA(header))->ifi_index != tunnel;
                break;
            default:
                break;
            }
        }
    }
    // Starting a running timer begins its 200 ms again: notices at 0, 50 and 150 ms give one
    // changed() at about 350 ms.
    if (relevant) m_settle.start();
}

RoamNudge::RoamNudge(QString interfaceName, QObject* parent)
    : QObject(parent)
    , m_interfaceName(std::move(interfaceName))
    , m_wg(QStandardPaths::findExecutable(QStringLiteral("wg"), {"/usr/local/sbin", "/usr/local/bin",
                                                                 "/usr/sbin", "/usr/bin", "/sbin", "/bin"})) {
}

// False when wg is missing, does not start, overruns the timeout or exits with an error; output is
// written only once the process has finished.
bool RoamNudge::wg(const QStringList& arguments, QByteArray* output) const {
    if (m_wg.isEmpty()) return false;
    QProcess process;
    process.start(m_wg, arguments);
    if (!process.waitForFinished(wgTimeoutMs)) {
        process.kill();
        process.waitForFinished(wgTimeoutMs);
        return false;
    }
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void RoamNudge::nudge(const QString& endpoint) {
    QByteArray keepalives;
    if (!wg({QStringLiteral("show"), m_interfaceName, QStringLiteral("persistent-keepalive")}, &keepalives))
        return;
    // One line per peer: its key and its interval ("off" for none).
    for (const QByteArray& line : keepalives.split('\n')) {
        // The text after the last newline is an empty piece with one field, so the size check
        // drops it.
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2) continue;
        const QString peer = QString::fromLatin1(fields.at(0));
        const QString interval = QString::fromLatin1(fields.at(1).trimmed());
        const bool off = interval == QLatin1String("off");
        // The interval passes through 0 because WireGuard sends at once only when it goes from off
        // to on. A peer at 25 gets 0, then 25; one at "off" gets 0, 1 and 0 again, so both end as
        // they began. The first failing step skips the rest.
        const QStringList set{QStringLiteral("set"), m_interfaceName, QStringLiteral("peer"), peer};
        // Turning the keepalive on sends one at once, from the source the routes choose now.
        const bool nudged =
            wg(set + QStringList{QStringLiteral("endpoint"), endpoint, QStringLiteral("persistent-keepalive"),
                                 QStringLiteral("0")}) &&
            wg(set +
               QStringList{QStringLiteral("persistent-keepalive"), off ? QStringLiteral("1") : interval}) &&
            (!off || wg(set + QStringList{QStringLiteral("persistent-keepalive"), QStringLiteral("0")}));
        if (nudged)
            qCInfo(lcTunnel).noquote() << "the network changed: endpoint set again and a keepalive sent";
        else
            qCWarning(lcTunnel).noquote() << "the network changed, but the tunnel could not be nudged";
    }
}
