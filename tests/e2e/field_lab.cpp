/*
 * Builds a small internet around the client namespace of an E2eNetwork and watches what leaves the
 * client's two uplinks. Each uplink leads to a router namespace with its own dnsmasq; both routers
 * join one internet namespace, which holds an echo host and carries the link to the exit peer. The
 * constructor builds all of it and returns once the echo host and LAN resolvers answer, or takes
 * it down again and throws. A leak check runs startCapture, then traffic such as probe, then
 * takeLeaks, which filters the packets through fieldLeaksOf.
 */
#include "field_lab.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The same number stands as a literal in echoScript's bind call; the two must change together.
constexpr int echoPort = 9091;

// Answers "ok" to a TCP connection on IPv4 and IPv6; ends when its standard input closes.
const char* const echoScript = R"(
import os, socket, sys, threading
def serve():
    s = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
    s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("::", 9091)); s.listen(16)
    while True:
        c, _ = s.accept(); c.sendall(b"ok"); c.close()
threading.Thread(target=serve, daemon=True).start()
sys.stdin.read()
os._exit(0)
)";

// For steps the lab cannot do without. Cleanup calls runCommand directly, so one failure does not
// stop the rest.
void must(const QStringList& command) {
    if (runCommand(command) != 0) throw std::runtime_error("failed: " + command.join(' ').toStdString());
}

// The result starts with "ip", so callers that hand the program name to QProcess separately cut it
// off with mid(1).
QStringList inNs(const QString& ns, const QStringList& command) {
    return QStringList{"ip", "netns", "exec", ns} + command;
}

// Indexed by the Uplink value, in the same order as m_routerNs: wired, then WiFi.
const char* const uplinkLetters[] = {"w", "f"};

QString lanPrefix(int uplink) {
    return QStringLiteral("192.168.%1.").arg(10 + 10 * uplink);
}

QString lanPrefix6(int uplink) {
    return QStringLiteral("2001:db8:%1::").arg(10 + 10 * uplink);
}

// A tap reads "unknown" while up; only a link set down reads "down".
bool linkUp(const QString& interface) {
    // An interface that does not exist makes cat fail and so counts as not up.
    QByteArray state;
    return runCommand({"cat", "/sys/class/net/" + interface + "/operstate"}, &state) == 0 && state != "down";
}

// poll also returns 1 for an error or hangup alone, hence the separate test for POLLIN. A timeout
// or an interrupted wait gives false.
bool waitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLIN);
}

QByteArray dnsQuery(const QByteArray& name) {
    // Header: id 0x1234, which firstAddress checks, recursion desired, one question. The explicit
    // lengths here and below are needed because the literals contain zero bytes.
    QByteArray query("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
    // Each label goes out behind its length byte: "a.lab.test" becomes 1 a 3 lab 4 test, 11 bytes,
    // so the whole query takes 12 + 11 + 5 = 28. Labels must stay below 64 bytes, as larger length
    // bytes mean something else in DNS.
    for (const QByteArray& label : name.split('.'))
        query += char(label.size()) + label;
    // The zero that ends the name, then type A and class IN.
    return query + QByteArray("\x00\x00\x01\x00\x01", 5);
}

// The first A record of an answer to dnsQuery, or empty.
QString firstAddress(const QByteArray& reply, int questionLength) {
    // A reply too short for a header, or with another id, is no answer to this query.
    if (reply.size() < 12 || reply.at(0) != '\x12' || reply.at(1) != '\x34') return {};
    const int answers = (quint8(reply.at(6)) << 8) | quint8(reply.at(7));
    // A reply repeats the header and question at the same size, so the whole query's length is the
    // offset of the first answer record.
    int at = questionLength;
    for (int i = 0; i < answers && at + 12 <= reply.size(); ++i) {
        // Steps over the owner name label by label until its closing zero or a compression
        // pointer, which has both top bits set.
        while (at < reply.size() && reply.at(at) != 0 && (quint8(reply.at(at)) & 0xc0) != 0xc0)
            at += quint8(reply.at(at)) + 1;
        // The closing zero is one byte, a pointer two. With a 28-byte query and a pointer as name,
        // the type is then at 30, the data length at 38 and the data at 40.
        at += at < reply.size() && reply.at(at) == 0 ? 1 : 2;
        if (at + 10 > reply.size()) return {};
        const int type = (quint8(reply.at(at)) << 8) | quint8(reply.at(at + 1));
        const int length = (quint8(reply.at(at + 8)) << 8) | quint8(reply.at(at + 9));
        // Type, class, TTL and data length take 2 + 2 + 4 + 2 bytes.
        at += 10;
        if (type == 1 && length == 4 && at + 4 <= reply.size())
            return QStringLiteral("%1.%2.%3.%4")
                .arg(quint8(reply.at(at)))
                .arg(quint8(reply.at(at + 1)))
                .arg(quint8(reply.at(at + 2)))
                .arg(quint8(reply.at(at + 3)));
        // Other records, such as a CNAME ahead of the address, are skipped by their length.
        at += length;
    }
    return {};
}

// True for destinations that stay on the local network: private, link-local and link-local
// multicast ranges. The lab's 100.64, 198.18, 203.0.113 and 2001:db8 addresses are outside them,
// so traffic to the echo host is not excused.
bool privateRemote(bool v6, const QString& remote) {
    const QByteArray text = remote.toLatin1();
    if (!v6) {
        in_addr a{};
        ::inet_pton(AF_INET, text.constData(), &a);
        const quint32 h = ntohl(a.s_addr);
        return (h >> 24) == 10 || (h >> 20) == 0xac1 || (h >> 16) == 0xc0a8 || (h >> 16) == 0xa9fe ||
               (h >> 8) == 0xe00000;
    }
    in6_addr a{};
    ::inet_pton(AF_INET6, text.constData(), &a);
    // fe80::/10, fc00::/7 and ff02::/16, compared byte by byte as the address is stored in network
    // order.
    return (a.s6_addr[0] == 0xfe && (a.s6_addr[1] & 0xc0) == 0x80) || (a.s6_addr[0] & 0xfe) == 0xfc ||
           (a.s6_addr[0] == 0xff && a.s6_addr[1] == 0x02);
}

} // namespace

// Looks in fixed directories instead of PATH, since an ordinary user's PATH may lack the sbin ones
// where dnsmasq often lives.
QString FieldLab::unavailableReason() {
    for (const char* tool : {"dnsmasq", "python3", "getent"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool),
                                           {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
                .isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    return {};
}

// Works from the tag alone, without a FieldLab object, and passes over namespaces that do not
// exist.
void FieldLab::removeNamespaces(const QString& tag) {
    for (const QString& ns :
         {QStringLiteral("pel-inet-"), QStringLiteral("pel-wired-"), QStringLiteral("pel-wifi-")}) {
        const QString name = ns + tag;
        if (!QFileInfo::exists(QStringLiteral("/run/netns/") + name)) continue;
        QByteArray pids;
        // Deleting a namespace removes just its name while a process still runs in it, so its
        // interfaces would live on. The processes are killed first for that reason.
        runCommand({"ip", "netns", "pids", name}, &pids);
        for (const QByteArray& pid : pids.split('\n'))
            if (!pid.trimmed().isEmpty()) runCommand({"kill", "-9", QString::fromLatin1(pid.trimmed())});
        runCommand({"ip", "netns", "delete", name});
    }
    LossyLink::removeLeftovers(tag);
}

// The caller must already run inside the client namespace: commands without inNs act on the
// caller's own namespace. The tag is the part of clientNs after its last dash, so all names of one
// network share it. Linux allows 15 characters for an interface name and the prefixes here take
// three, which leaves at most 12 for the tag.
FieldLab::FieldLab(const E2eNetwork& net, std::optional<LossyLink::Shape> wiredShape)
    : m_net(net)
    , m_tag(net.clientNs.section('-', -1))
    , m_internetNs(QStringLiteral("pel-inet-") + m_tag)
    , m_routerNs{QStringLiteral("pel-wired-") + m_tag, QStringLiteral("pel-wifi-") + m_tag} {
    try {
        must({"ip", "netns", "add", m_internetNs});
        must(inNs(m_internetNs, {"ip", "link", "set", "lo", "up"}));
        must(inNs(m_internetNs, {"sysctl", "-qw", "net.ipv4.ip_forward=1"}));
        must(inNs(m_internetNs, {"sysctl", "-qw", "net.ipv6.conf.all.forwarding=1"}));
        // The echo host's addresses sit on loopback, so they belong to neither uplink and are
        // reached through either router.
        must(inNs(m_internetNs, {"ip", "addr", "add", echoAddress(false) + "/32", "dev", "lo"}));
        must(inNs(m_internetNs, {"ip", "-6", "addr", "add", echoAddress(true) + "/128", "dev", "lo"}));

        for (int uplink : {Wired, WiFi}) {
            const QString letter = QLatin1String(uplinkLetters[uplink]);
            const QString router = m_routerNs[uplink];
            const QString lanRouter = "pr" + letter + m_tag;
            const QString wanRouter = "pq" + letter + m_tag;
            const QString wanInternet = "pi" + letter + m_tag;
            const QString wan = QStringLiteral("100.64.%1.").arg(10 + 10 * uplink);
            const QString wan6 = QStringLiteral("2001:db8:f%1::").arg(10 + 10 * uplink);
            must({"ip", "netns", "add", router});
            must(inNs(router, {"ip", "link", "set", "lo", "up"}));
            must(inNs(router, {"sysctl", "-qw", "net.ipv4.ip_forward=1"}));
            must(inNs(router, {"sysctl", "-qw", "net.ipv6.conf.all.forwarding=1"}));
            // Both branches leave the same two interface names in the same namespaces, so the
            // steps below need not know whether the link is lossy.
            if (uplink == Wired && wiredShape)
                m_lossyWired = std::make_unique<LossyLink>(m_tag, m_net.clientNs, uplinkInterface(Wired),
                                                           router, lanRouter, *wiredShape);
            else
                must({"ip", "link", "add", uplinkInterface(Uplink(uplink)), "type", "veth", "peer", "name",
                      lanRouter, "netns", router});
            must(inNs(router, {"ip", "link", "add", wanRouter, "type", "veth", "peer", "name", wanInternet,
                               "netns", m_internetNs}));
            must(inNs(router, {"ip", "addr", "add", lanPrefix(uplink) + "1/24", "dev", lanRouter}));
            // nodad skips duplicate address detection; without it the address would stay tentative
            // for a while and could not be used at once.
            must(inNs(router,
                      {"ip", "-6", "addr", "add", lanPrefix6(uplink) + "1/64", "dev", lanRouter, "nodad"}));
            must(inNs(router, {"ip", "addr", "add", wan + "2/30", "dev", wanRouter}));
            must(inNs(router, {"ip", "-6", "addr", "add", wan6 + "2/64", "dev", wanRouter, "nodad"}));
            must(inNs(router, {"ip", "link", "set", lanRouter, "up"}));
            must(inNs(router, {"ip", "link", "set", wanRouter, "up"}));
            // A gateway must be reachable when its route is added, so the address and the link
            // come first.
            must(inNs(router, {"ip", "route", "add", "default", "via", wan + "1"}));
            must(inNs(router, {"ip", "-6", "route", "add", "default", "via", wan6 + "1"}));
            must(inNs(m_internetNs, {"ip", "addr", "add", wan + "1/30", "dev", wanInternet}));
            must(inNs(m_internetNs, {"ip", "-6", "addr", "add", wan6 + "1/64", "dev", wanInternet, "nodad"}));
            must(inNs(m_internetNs, {"ip", "link", "set", wanInternet, "up"}));
            // The routers do not translate addresses, so the internet namespace needs a route back
            // to each LAN.
            must(inNs(m_internetNs, {"ip", "route", "add", lanPrefix(uplink) + "0/24", "via", wan + "2"}));
            must(inNs(m_internetNs,
                      {"ip", "-6", "route", "add", lanPrefix6(uplink) + "/64", "via", wan6 + "2"}));
            must({"ip", "addr", "add", lanPrefix(uplink) + "2/24", "dev", uplinkInterface(Uplink(uplink))});
            must({"ip", "-6", "addr", "add", lanPrefix6(uplink) + "2/64", "dev",
                  uplinkInterface(Uplink(uplink)), "nodad"});
            must({"ip", "link", "set", uplinkInterface(Uplink(uplink)), "up"});
            // The LAN address must exist by now, because dnsmasq binds to it directly.
            startResolver(router, lanResolver(Uplink(uplink)), lanAnswer(Uplink(uplink)));
        }

        // The exit peer moves behind the internet: its link to the client goes there instead.
        const QString exitLink = QStringLiteral("pvc") + m_tag;
        // An endpoint of a.b.c.1:port gives "a.b.c.": the exit keeps .1 and the internet side
        // takes .2.
        const QString linkNet = endpointAddress().section('.', 0, 2) + QLatin1Char('.');
        // Moving an interface to another namespace clears its addresses and sets it down, so both
        // are set again below. Deleting the internet namespace later destroys this veth pair, so
        // the network has lost its link to the exit once the lab is gone.
        must({"ip", "link", "set", exitLink, "netns", m_internetNs});
        must(inNs(m_internetNs, {"ip", "addr", "add", linkNet + "2/30", "dev", exitLink}));
        must(inNs(m_internetNs, {"ip", "link", "set", exitLink, "up"}));
        // Tunnel traffic leaves the exit with its pool address unchanged; this route brings the
        // replies back to the exit.
        must(inNs(m_internetNs, {"ip", "route", "add", m_net.addressPool, "via", linkNet + "1"}));
        must(inNs(m_net.exitNs, {"ip", "route", "add", "default", "via", linkNet + "2"}));
        must(inNs(m_net.exitNs, {"sysctl", "-qw", "net.ipv4.ip_forward=1"}));
        startResolver(m_net.exitNs, exitResolver(), exitAnswer());

        auto* echo = new QProcess;
        // Listed before it starts, so tearDown ends it if a later step throws. Its standard input
        // stays an open pipe, and the script also ends when this process dies and the pipe closes.
        m_resolvers << echo;
        echo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        echo->start(QStringLiteral("ip"),
                    inNs(m_internetNs, {"python3", "-c", QString::fromLatin1(echoScript)}).mid(1));
        if (!echo->waitForStarted(5000)) throw std::runtime_error("the echo host did not start");
        // The client has no default route of the lab's before this, and the echo check below needs
        // one.
        preferUplink(Wired);
        QElapsedTimer clock;
        clock.start();
        // waitForStarted proves just that the process was launched, not that it listens, so real
        // answers are awaited. The limit is checked after each failed round.
        while (!echoAnswers(false) || query(lanResolver(Wired)).isEmpty() ||
               query(lanResolver(WiFi)).isEmpty())
            if (clock.elapsed() > 15000)
                throw std::runtime_error("the lab's echo host or resolvers do not answer");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the cleanup must happen here.
        tearDown();
        throw;
    }
}

FieldLab::~FieldLab() {
    tearDown();
}

// Also runs on a half-built lab, so it ignores failing commands. Processes and captures end before
// the namespaces and interfaces they use are removed.
void FieldLab::tearDown() {
    for (QProcess* process : std::as_const(m_resolvers)) {
        // ip netns exec replaces itself with the command, so this kills dnsmasq or python itself
        // and not a wrapper.
        process->kill();
        process->waitForFinished(3000);
        delete process;
    }
    m_resolvers.clear();
    for (auto& capture : m_captures)
        capture.reset();
    m_lossyWired.reset();
    removeNamespaces(m_tag);
    runCommand(inNs(m_net.exitNs, {"ip", "route", "del", "default"}));
}

// With no config file, hosts file or upstream servers, dnsmasq knows just the one answer for
// lab.test and the names below it. It stays in the foreground so that the QProcess keeps hold of
// it. Throws if the process cannot be launched; whether it answers is checked in the constructor.
void FieldLab::startResolver(const QString& ns, const QString& listen, const QString& answer) {
    auto* resolver = new QProcess;
    m_resolvers << resolver;
    resolver->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    resolver->setStandardOutputFile(QProcess::nullDevice());
    resolver->start(QStringLiteral("ip"),
                    inNs(ns, {"dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
                              "--no-hosts", "--bind-interfaces", "--listen-address=" + listen, "--user=root",
                              "--pid-file=", "--address=/lab.test/" + answer})
                        .mid(1));
    if (!resolver->waitForStarted(5000))
        throw std::runtime_error("dnsmasq did not start in " + ns.toStdString());
}

QString FieldLab::uplinkInterface(Uplink uplink) const {
    return QStringLiteral("pl") + QLatin1String(uplinkLetters[uplink]) + m_tag;
}

QString FieldLab::lanResolver(Uplink uplink) const {
    return lanPrefix(uplink) + QStringLiteral("1");
}

QString FieldLab::lanAnswer(Uplink uplink) const {
    return QStringLiteral("198.18.%1.53").arg(10 + 10 * int(uplink));
}

QString FieldLab::exitResolver() const {
    return m_net.exitTunnelAddress;
}

QString FieldLab::exitAnswer() const {
    return QStringLiteral("198.18.0.53");
}

QString FieldLab::echoAddress(bool v6) const {
    return v6 ? QStringLiteral("2001:db8:113::1") : QStringLiteral("203.0.113.1");
}

// Cuts at the first colon, so the endpoint must be an IPv4 address or a host name, not an IPv6
// address.
QString FieldLab::endpointAddress() const {
    return m_net.exitEndpoint.section(':', 0, 0);
}

void FieldLab::unplug(Uplink uplink) {
    // IPv4 addresses would outlast a link set down, so they are flushed first. The routes through
    // the uplink go too.
    must({"ip", "addr", "flush", "dev", uplinkInterface(uplink)});
    must({"ip", "link", "set", uplinkInterface(uplink), "down"});
}

// Does nothing on a link that is already up. The default routes lost in unplug are not restored
// here; preferUplink adds them again.
void FieldLab::plugIn(Uplink uplink) {
    if (linkUp(uplinkInterface(uplink))) return;
    runCommand({"ip", "addr", "replace", lanPrefix(uplink) + "2/24", "dev", uplinkInterface(uplink)});
    runCommand({"ip", "-6", "addr", "replace", lanPrefix6(uplink) + "2/64", "dev", uplinkInterface(uplink),
                "nodad"});
    must({"ip", "link", "set", uplinkInterface(uplink), "up"});
    // Settled: the link-local address through duplicate detection, so no late change follows.
    QElapsedTimer clock;
    clock.start();
    // The "?" makes the first pass run. If an address is still tentative after 10 seconds, the
    // method returns without an error.
    for (QByteArray tentative = "?"; !tentative.isEmpty() && clock.elapsed() < 10000;) {
        runCommand({"ip", "-6", "addr", "show", "dev", uplinkInterface(uplink), "tentative"}, &tentative);
        if (!tentative.isEmpty()) QThread::msleep(100);
    }
}

// Both uplinks that are up get a default route, and the lower metric wins: 100 for the chosen one,
// 200 for the other, which stays as a fallback.
void FieldLab::preferUplink(Uplink uplink) {
    for (const char* family : {"-4", "-6"}) {
        // exact limits the flush to default routes and keeps the connected ones, which the
        // gateways below need. Default routes in the main table that something else added go as
        // well.
        runCommand({"ip", family, "route", "flush", "exact", family[1] == '4' ? "0.0.0.0/0" : "::/0"});
        for (int candidate : {Wired, WiFi}) {
            // An unplugged uplink has no route to offer.
            if (!linkUp(uplinkInterface(Uplink(candidate)))) continue;
            const QString via = family[1] == '4' ? lanPrefix(candidate) + QStringLiteral("1")
                                                 : lanPrefix6(candidate) + QStringLiteral("1");
            must({"ip", family, "route", "add", "default", "via", via, "dev",
                  uplinkInterface(Uplink(candidate)), "metric", candidate == uplink ? "100" : "200"});
        }
    }
}

// Asks the given server directly, past the system's resolver settings. Empty on a send error, no
// reply within 1.5 seconds or a reply without an A record.
QString FieldLab::query(const QString& server) {
    const QByteArray question = dnsQuery(probeName);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return {};
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(53);
    ::inet_pton(AF_INET, server.toLatin1().constData(), &target.sin_addr);
    QString answer;
    if (::sendto(fd, question.constData(), size_t(question.size()), 0, reinterpret_cast<sockaddr*>(&target),
                 sizeof target) == question.size() &&
        waitReadable(fd, 1500)) {
        char reply[512];
        const ssize_t got = ::recv(fd, reply, sizeof reply, 0);
        if (got > 0) answer = firstAddress(QByteArray(reply, int(got)), int(question.size()));
    }
    ::close(fd);
    return answer;
}

QString FieldLab::resolve() {
    QByteArray output;
    if (runCommand({"getent", "ahostsv4", QString::fromLatin1(probeName)}, &output) != 0) return {};
    return QString::fromLatin1(output.split(' ').value(0).trimmed());
}

// The echo host speaks first, so nothing is sent: the connection counts once a byte of its "ok"
// arrives.
bool FieldLab::echoAnswers(bool v6) const {
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_storage target{};
    socklen_t length = 0;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&target);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(echoPort);
        ::inet_pton(AF_INET6, echoAddress(true).toLatin1().constData(), &in6->sin6_addr);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&target);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(echoPort);
        ::inet_pton(AF_INET, echoAddress(false).toLatin1().constData(), &in4->sin_addr);
        length = sizeof *in4;
    }
    ::connect(fd, reinterpret_cast<sockaddr*>(&target), length);
    char reply[4];
    // The non-blocking connect has usually not finished yet, so its result says little and the
    // wait covers both connection and data. A refused connection also wakes the poll, but recv
    // then fails.
    const bool answered = waitReadable(fd, 1500) && ::recv(fd, reply, sizeof reply, 0) > 0;
    ::close(fd);
    return answered;
}

// Sends traffic for the captures to see and waits for no reply. Each of the two socket types makes
// six attempts, two to the echo host and four to the LAN resolvers, 12 in all.
void FieldLab::probe() const {
    const auto send = [](int family, int type, const QString& address, int port) {
        const int fd = ::socket(family, type | SOCK_NONBLOCK, 0);
        if (fd < 0) return;
        sockaddr_storage target{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&target);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(quint16(port));
            ::inet_pton(AF_INET6, address.toLatin1().constData(), &in6->sin6_addr);
            length = sizeof *in6;
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&target);
            in4->sin_family = AF_INET;
            in4->sin_port = htons(quint16(port));
            ::inet_pton(AF_INET, address.toLatin1().constData(), &in4->sin_addr);
            length = sizeof *in4;
        }
        // A datagram needs a payload to go out, while for TCP the connect alone sends the first
        // packet. Errors are ignored: with no route, nothing leaves.
        if (type == SOCK_DGRAM) {
            const QByteArray question = dnsQuery(probeName);
            ::sendto(fd, question.constData(), size_t(question.size()), 0,
                     reinterpret_cast<sockaddr*>(&target), length);
        } else {
            ::connect(fd, reinterpret_cast<sockaddr*>(&target), length);
        }
        ::close(fd);
    };
    for (const int type : {SOCK_DGRAM, SOCK_STREAM}) {
        send(AF_INET, type, echoAddress(false), echoPort);
        send(AF_INET6, type, echoAddress(true), echoPort);
        for (const Uplink uplink : {Wired, WiFi})
            for (const int port : {53, 853})
                send(AF_INET, type, lanResolver(uplink), port);
    }
}

// Starts fresh captures on both uplinks and sets the packet count back to zero.
void FieldLab::startCapture() {
    m_packetsSeen = 0;
    for (int uplink : {Wired, WiFi})
        m_captures[uplink] = std::make_unique<LeakCapture>(uplinkInterface(Uplink(uplink)));
}

// Each leak is prefixed with its interface, such as "plwab12: " for tag ab12. Before startCapture
// there are no captures and the list is empty.
QStringList FieldLab::takeLeaks() {
    QStringList leaks;
    for (int uplink : {Wired, WiFi})
        if (m_captures[uplink]) {
            const QList<LeakCapture::Packet> packets = m_captures[uplink]->take();
            // Counts every packet taken, leak or not, so an empty leak list can be told from a
            // capture that saw nothing.
            m_packetsSeen += packets.size();
            for (const QString& leak : fieldLeaksOf(packets, endpointAddress(), endpointPort()))
                leaks << uplinkInterface(Uplink(uplink)) + QStringLiteral(": ") + leak;
        }
    return leaks;
}

// Works by exception: an outgoing packet is a leak unless one of the rules below excuses it, so an
// unknown protocol to a public address is reported.
QStringList fieldLeaksOf(const QList<LeakCapture::Packet>& packets, const QString& endpointAddress,
                         int endpointPort) {
    QStringList leaks;
    for (const LeakCapture::Packet& packet : packets) {
        if (!packet.outgoing) continue;
        const bool udp = packet.protocol == IPPROTO_UDP;
        const bool dns = (udp || packet.protocol == IPPROTO_TCP) &&
                         (packet.destinationPort == 53 || packet.destinationPort == 853);
        // The address is compared as text, so both sides must spell it alike. This holds even when
        // the endpoint uses port 53, since dns overrides just the local rule.
        const bool endpointFlow =
            udp && packet.destination == endpointAddress && packet.destinationPort == endpointPort;
        // Only the client-to-server direction: ports 68 to 67 for DHCP, 546 to 547 for DHCPv6.
        const bool dhcp = udp && ((packet.sourcePort == 68 && packet.destinationPort == 67) ||
                                  (packet.sourcePort == 546 && packet.destinationPort == 547));
        // Router and neighbour discovery, types 133 to 136. These can go to a global address such
        // as the router's 2001:db8:10::1, which the local rule would not excuse.
        const bool neighbour =
            packet.protocol == IPPROTO_ICMPV6 && packet.icmpType >= 133 && packet.icmpType <= 136;
        const bool mdns = udp && packet.destinationPort == 5353 &&
                          (packet.destination == QLatin1String("224.0.0.251") ||
                           packet.destination == QLatin1String("ff02::fb"));
        const bool local = !dns && privateRemote(packet.v6, packet.destination);
        if (endpointFlow || dhcp || neighbour || mdns || local) continue;
        leaks << packet.describe();
    }
    return leaks;
}
