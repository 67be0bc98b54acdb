/*
 * Builds a host that the client reaches through its default route, and probes whether it answers.
 * The constructor creates a namespace joined by a veth pair, sets addresses and routes, starts the
 * Python servers inside and waits for a first TCP reply. After that each call of answers() makes
 * one attempt. The destructor takes down the servers, the link and the namespace, while
 * removeNamespace() clears a namespace by its tag when no object is left to do it.
 */
#include "outside_host.h"

#include "e2e_network.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The same number stands as a literal in serverScript, so both must change together.
constexpr int port = 9090;
constexpr int waitMs = 1500;

// Answers "ok" to a TCP connection and echoes UDP, on IPv4 and IPv6; ends when its standard
// input closes, so it never outlives the test.
const char* const serverScript = R"(
import os, socket, sys, threading
def tcp():
    s = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
    s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("::", 9090)); s.listen(16)
    while True:
        c, _ = s.accept(); c.sendall(b"ok"); c.close()
def udp():
    s = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)
    s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
    s.bind(("::", 9090))
    while True:
        d, a = s.recvfrom(64); s.sendto(d, a)
threading.Thread(target=tcp, daemon=True).start()
threading.Thread(target=udp, daemon=True).start()
sys.stdin.read()
os._exit(0)
)";

void must(const QStringList& command) {
    if (runCommand(command) != 0) throw std::runtime_error("failed: " + command.join(' ').toStdString());
}

QStringList inNs(const QString& ns, QStringList command) {
    return QStringList{"ip", "netns", "exec", ns} + command;
}

bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, waitMs) == 1 && (entry.revents & POLLIN);
}

} // namespace

QString OutsideHost::namespaceName(const QString& tag) {
    return QStringLiteral("pel-net-") + tag;
}

void OutsideHost::removeNamespace(const QString& tag) {
    const QString ns = namespaceName(tag);
    if (!QFileInfo::exists(QStringLiteral("/run/netns/") + ns)) return;
    QByteArray pids;
    runCommand({"ip", "netns", "pids", ns}, &pids);
    // Processes go first, since a namespace lives on while one still runs in it, even with its
    // name deleted. The empty piece after the last newline is skipped.
    for (const QByteArray& pid : pids.split('\n'))
        if (!pid.trimmed().isEmpty()) runCommand({"kill", QString::fromLatin1(pid.trimmed())});
    runCommand({"ip", "netns", "delete", ns});
}

OutsideHost::OutsideHost(const QString& tag)
    : m_ns(namespaceName(tag))
    , m_clientVeth(QStringLiteral("pvn") + tag) {
    const QString hostVeth = QStringLiteral("pvo") + tag;
    must({"ip", "netns", "add", m_ns});
    must({"ip", "link", "add", m_clientVeth, "type", "veth", "peer", "name", hostVeth, "netns", m_ns});
    must(inNs(m_ns, {"ip", "link", "set", "lo", "up"}));
    must(inNs(m_ns, {"ip", "addr", "add", "198.51.100.1/24", "dev", hostVeth}));
    // nodad skips duplicate address detection, during which the address would be tentative and not
    // yet usable.
    must(inNs(m_ns, {"ip", "-6", "addr", "add", "2001:db8:51::1/64", "dev", hostVeth, "nodad"}));
    must(inNs(m_ns, {"ip", "addr", "add", address(false) + "/32", "dev", "lo"}));
    must(inNs(m_ns, {"ip", "-6", "addr", "add", address(true) + "/128", "dev", "lo"}));
    must(inNs(m_ns, {"ip", "link", "set", hostVeth, "up"}));
    must({"ip", "addr", "add", "198.51.100.2/24", "dev", m_clientVeth});
    must({"ip", "-6", "addr", "add", "2001:db8:51::2/64", "dev", m_clientVeth, "nodad"});
    must({"ip", "link", "set", m_clientVeth, "up"});
    // The gateway must already be on-link, so the routes come after the client's addresses and
    // after its link is up.
    must({"ip", "route", "add", "default", "via", "198.51.100.1"});
    must({"ip", "-6", "route", "add", "default", "via", "2001:db8:51::1"});
    m_servers.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // inNs() puts "ip" first, but QProcess takes the program apart from its arguments, so mid(1)
    // drops it.
    m_servers.start(QStringLiteral("ip"),
                    inNs(m_ns, {"python3", "-c", QString::fromLatin1(serverScript)}).mid(1));
    if (!m_servers.waitForStarted(5000)) throw std::runtime_error("the outside host's servers did not start");
    QElapsedTimer clock;
    clock.start();
    // A started process may not have bound its ports yet, so TCP over IPv4 is retried until it
    // answers or 10 seconds have passed.
    while (!answers(Kind::Tcp, false, false))
        if (clock.elapsed() > 10000) throw std::runtime_error("the outside host does not answer");
}

OutsideHost::~OutsideHost() {
    m_servers.kill();
    m_servers.waitForFinished(3000);
    // Deleting one end of a veth pair removes the other, and the routes through it go too.
    runCommand({"ip", "link", "delete", m_clientVeth});
    runCommand({"ip", "netns", "delete", m_ns});
}

QString OutsideHost::address(bool v6) const {
    return v6 ? QStringLiteral("2001:db8:113::1") : QStringLiteral("203.0.113.1");
}

bool OutsideHost::answers(Kind kind, bool v6, bool bound) const {
    if (kind == Kind::Icmp) {
        QStringList ping{"ping", v6 ? "-6" : "-4", "-c", "1", "-W", "1"};
        if (bound) ping << "-I" << m_clientVeth;
        return runCommand(ping << address(v6)) == 0;
    }
    const int family = v6 ? AF_INET6 : AF_INET;
    // Non-blocking, so connect() returns at once and the wait is bounded by poll() in readable().
    const int fd = ::socket(family, (kind == Kind::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bound) {
        const QByteArray name = m_clientVeth.toLatin1();
        ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, name.constData(), socklen_t(name.size()));
    }
    sockaddr_storage target{};
    socklen_t length = 0;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&target);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        ::inet_pton(AF_INET6, address(true).toLatin1().constData(), &in6->sin6_addr);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&target);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        ::inet_pton(AF_INET, address(false).toLatin1().constData(), &in4->sin_addr);
        length = sizeof *in4;
    }
    bool answered = false;
    // UDP has to send first to have something echoed; a send that fails locally counts as no
    // answer.
    if (kind == Kind::Udp) {
        answered =
            ::sendto(fd, "hi", 2, 0, reinterpret_cast<sockaddr*>(&target), length) == 2 && readable(fd);
    } else {
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), length);
        // The server sends "ok" on accepting, so the connection becomes readable without a
        // request.
        answered = readable(fd);
    }
    char reply[8];
    // A refused connection can also poll as readable; recv() then fails, so only received bytes
    // count as an answer.
    answered = answered && ::recv(fd, reply, sizeof reply, 0) > 0;
    ::close(fd);
    return answered;
}
