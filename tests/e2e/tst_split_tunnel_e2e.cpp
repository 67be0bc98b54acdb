// Programs outside the VPN end to end: the real service in a client namespace with a full tunnel,
// a cgroup v2 group this test makes below its own (in its own mount of the hierarchy) and an
// "internet" host reachable only around the tunnel. A program started with `pelmora-cli exclude`
// reaches that host over IPv4, IPv6 and DNS with the uplink's address, a program started
// normally reaches nothing and sends nothing on the uplink — with the kill switch on and off,
// across a reconnect, a switch of location and a crash of the service. In a private PID namespace
// a pid is made to come back: the service acts on the pidfd it was handed and refuses the process
// that ended, as it refuses one of another user; without cgroup v2 or nftables it refuses before
// anything runs.
#include "build_config.h"
#include "cgroup_mount.h"
#include "e2e_network.h"
#include "excluded_bus.h"
#include "leak_capture.h"
#include "outside_host.h"
#include "service_process.h"
#include "split_tunnel_texts.h"
#include "support/private_system_bus.h"
#include "tunnel_bus.h"
#include "tunnel_paths.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString cli = QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli");
const QString outside4 = QStringLiteral("203.0.113.1");
const QString outside6 = QStringLiteral("2001:db8:113::1");
const QString everyAttempt =
    QStringLiteral("TCP over IPv4,UDP over IPv4,DNS over IPv4,TCP over IPv6,UDP over IPv6,DNS over IPv6");

// Tries the outside host once per kind and prints what answered, one line per "go" on its
// standard input (or once, with "once").
const char* const probeScript = R"(
import socket, struct, sys
a4, a6 = sys.argv[1], sys.argv[2]
query = struct.pack(">HHHHHH", 0x5e11, 0x0100, 1, 0, 0, 0) + b"\x07example\x03com\x00\x00\x01\x00\x01"
def tcp(family, address):
    s = socket.socket(family, socket.SOCK_STREAM); s.settimeout(1.5)
    try:
        s.connect((address, 9090)); return s.recv(8) == b"ok"
    except OSError: return False
    finally: s.close()
def udp(family, address, port, data, good):
    s = socket.socket(family, socket.SOCK_DGRAM); s.settimeout(1.5)
    try:
        s.sendto(data, (address, port)); return good(s.recvfrom(512)[0])
    except OSError: return False
    finally: s.close()
def probe():
    found = []
    for name, family, address in (("IPv4", socket.AF_INET, a4), ("IPv6", socket.AF_INET6, a6)):
        if tcp(family, address): found.append("TCP over " + name)
        if udp(family, address, 9091, b"hi", lambda d: d == b"hi"): found.append("UDP over " + name)
        if udp(family, address, 53, query, lambda d: d[:2] == query[:2] and d[2] & 0x80): found.append("DNS over " + name)
    print(",".join(found), flush=True)
if sys.argv[3] == "once": probe()
else:
    for line in sys.stdin: probe()
)";

// On the outside host, answering from the address that was asked (as a server on the internet
// does, and as a reply must for the connection's mark to find it): a resolver on port 53 that
// answers every query as a reply, and a UDP echo on 9091.
const char* const resolverScript = R"(
import os, socket, sys, threading
def serve(family, address, port, answer):
    s = socket.socket(family, socket.SOCK_DGRAM); s.bind((address, port))
    while True:
        d, a = s.recvfrom(512); s.sendto(answer(d), a)
dns = lambda d: d[:2] + bytes([d[2] | 0x80]) + d[3:]
for family, address in ((socket.AF_INET, sys.argv[1]), (socket.AF_INET6, sys.argv[2])):
    for port, answer in ((53, dns), (9091, lambda d: d)):
        threading.Thread(target=serve, args=(family, address, port, answer), daemon=True).start()
sys.stdin.read()
os._exit(0)
)";

// Inside a PID namespace of its own: a child ends and is reaped, ns_last_pid makes the next child
// take its pid, a third runs as nobody. The pidfds of all three go to the test over the socket
// named first, with the two pids; all end when standard input closes.
const char* const reuseScript = R"(
import os, signal, socket, sys, time
def hold(uid=None):
    pid = os.fork()
    if pid == 0:
        if uid is not None: os.setuid(uid)
        time.sleep(600); os._exit(0)
    return pid
a = hold(); ended = os.pidfd_open(a)
os.kill(a, signal.SIGKILL); os.waitpid(a, 0)
with open("/proc/sys/kernel/ns_last_pid", "w") as f: f.write(str(a - 1))
b = hold(); reused = os.pidfd_open(b)
c = hold(65534); foreign = os.pidfd_open(c)
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
socket.send_fds(s, [("%d %d" % (a, b)).encode()], [ended, reused, foreign])
sys.stdin.read()
for pid in (b, c): os.kill(pid, signal.SIGKILL)
)";

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariantMap flags(bool enabled, bool wanted) {
    return {{QStringLiteral("killSwitch"), enabled}, {QStringLiteral("tunnelWanted"), wanted}};
}

bool finished(QProcess& process, int timeoutMs) {
    if (QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, timeoutMs))
        return true;
    process.kill();
    process.waitForFinished(3000);
    return false;
}

// The packets on the uplink to or from the outside host, as "source > destination".
QStringList towardsOutside(const QList<LeakCapture::Packet>& packets) {
    QStringList found;
    for (const LeakCapture::Packet& packet : packets)
        if (packet.outgoing && (packet.destination == outside4 || packet.destination == outside6))
            found << packet.source + QStringLiteral(" > ") + packet.destination;
    return found;
}

// Receives the three descriptors and the line the reuse script sends.
std::pair<QByteArray, QList<int>> receiveDescriptors(int listener) {
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) return {};
    char data[64] = {};
    iovec part{data, sizeof data - 1};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(connection, &message, 0);
    ::close(connection);
    QList<int> fds;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS)
            for (size_t i = 0; i < (header->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++i)
                fds << reinterpret_cast<int*>(CMSG_DATA(header))[i];
    return {got > 0 ? QByteArray(data, int(got)) : QByteArray(), fds};
}

} // namespace

class SplitTunnelE2eTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void excludedGoesAroundOthersThrough_data();
    void excludedGoesAroundOthersThrough();
    void staysAroundAcrossReconnectAndSwitch();
    void splitTunnelNeedsNoRouting();
    void movesByPidfdOnly();
    void refusesWithoutCgroupOrNftables_data();
    void refusesWithoutCgroupOrNftables();
    void cleanup();
    void cleanupTestCase();

private:
    std::unique_ptr<ServiceProcess> service(const QStringList& options = {}) const;
    QVariantMap startArguments(bool full = true) const;
    QVariantMap startArguments(const QString& config) const;
    // The probe run once, excluded or not.
    // What answered, as "TCP over IPv4,UDP over IPv4,…"; empty for nothing.
    QString probe(bool excluded) const;
    QProcessEnvironment cliEnvironment() const;
    QList<qint64> excludedPids() const;
    QString excludeCall(int fd) const;

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    std::unique_ptr<OutsideHost> m_outside;
    QProcess m_resolver;
    QString m_interface;
    QString m_fullConfig;
    // Full and naming a resolver: the leak guard shuts DNS beside the tunnel.
    QString m_guardedConfig;
    QString m_splitConfig;
    QString m_group;
    QString m_groupFolder;
    QString m_testFolder;
};

void SplitTunnelE2eTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    for (const char* tool : {"nft", "python3", "unshare"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    if (!readAll(QStringLiteral("/proc/filesystems")).contains("cgroup2"))
        QSKIP("no cgroup v2 in this kernel");
    // `ip netns exec` gave this process a mount namespace and a sysfs of its own, without the
    // cgroup mounts: the hierarchy is mounted here again, only for this run.
    if (!CgroupMount::find(readAll(QStringLiteral("/proc/self/mountinfo"))))
        QVERIFY2(::mount("cgroup2", "/sys/fs/cgroup", "cgroup2", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) ==
                     0,
                 "cannot mount cgroup v2 in the test's mount namespace");
    const std::optional<CgroupMount> mount =
        CgroupMount::find(readAll(QStringLiteral("/proc/self/mountinfo")));
    const std::optional<QString> own = CgroupMount::groupOf(readAll(QStringLiteral("/proc/self/cgroup")));
    QVERIFY(mount && own);
    const QString testGroup = QDir::cleanPath(*own + QStringLiteral("/pel-split-%1").arg(::getpid()));
    m_group = testGroup + QStringLiteral("/excluded");
    m_testFolder = mount->folderOf(testGroup);
    m_groupFolder = mount->folderOf(m_group);
    QVERIFY2(QDir().mkpath(m_testFolder), qPrintable(m_testFolder));

    m_net = E2eNetwork::fromEnvironment();
    const QString tag = m_net.clientNs.section('-', -1);
    m_interface = QStringLiteral("pels") + tag;
    m_outside = std::make_unique<OutsideHost>(tag);
    m_resolver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_resolver.start(QStringLiteral("ip"), {"netns", "exec", "pel-net-" + tag, "python3", "-c",
                                            QString::fromLatin1(resolverScript), outside4, outside6});
    QVERIFY(m_resolver.waitForStarted(5000));
    m_splitConfig = m_net.addClient();
    m_fullConfig = m_splitConfig;
    m_fullConfig.replace(QRegularExpression(QStringLiteral("AllowedIPs = .*")),
                         QStringLiteral("AllowedIPs = 0.0.0.0/0, ::/0"));
    m_guardedConfig = m_fullConfig;
    m_guardedConfig.replace(QRegularExpression(QStringLiteral("(Address = .*\n)")),
                            QStringLiteral("\\1DNS = %1\n").arg(m_net.exitTunnelAddress.section('/', 0, 0)));
    // Without a tunnel both ways reach the host: the checks below can fail.
    QVERIFY(QTest::qWaitFor([this] { return probe(false) == everyAttempt; }, 10000));
}

std::unique_ptr<ServiceProcess> SplitTunnelE2eTest::service(const QStringList& options) const {
    auto process =
        std::make_unique<ServiceProcess>(m_dir.filePath("run"), m_interface,
                                         QStringList{QStringLiteral("--excluded-group"), m_group} + options);
    if (!process->reported(QStringLiteral("disconnected"), 5000))
        qWarning("the service reported no first stage");
    return process;
}

QVariantMap SplitTunnelE2eTest::startArguments(bool full) const {
    return startArguments(full ? m_fullConfig : m_splitConfig);
}

QVariantMap SplitTunnelE2eTest::startArguments(const QString& config) const {
    return {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
            {QStringLiteral("wgQuickConfig"), config},
            {QStringLiteral("providerBundleIdentifier"), QStringLiteral("test")},
            {QStringLiteral("location"), QStringLiteral("DE")}};
}

QProcessEnvironment SplitTunnelE2eTest::cliEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.filePath("home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath("home/config"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateSystemBus::shared().address());
    return env;
}

QString SplitTunnelE2eTest::probe(bool excluded) const {
    const QStringList script{"python3", "-c", QString::fromLatin1(probeScript), outside4, outside6, "once"};
    QProcess process;
    process.setProcessEnvironment(cliEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (excluded)
        process.start(cli, QStringList{"exclude", "--"} + script);
    else
        process.start(script.first(), script.mid(1));
    if (!finished(process, 30000) || process.exitCode() != 0) return QStringLiteral("(the probe failed)");
    return QString::fromUtf8(process.readAllStandardOutput().trimmed());
}

QList<qint64> SplitTunnelE2eTest::excludedPids() const {
    QProcess list;
    list.setProcessEnvironment(cliEnvironment());
    list.start(cli, {"--json", "exclude", "--list"});
    QList<qint64> pids;
    if (!finished(list, 20000)) return pids;
    const QJsonArray excluded = QJsonDocument::fromJson(list.readAllStandardOutput())
                                    .object()
                                    .value(QStringLiteral("excluded"))
                                    .toArray();
    for (const QJsonValue& entry : excluded)
        pids << qint64(entry.toObject().value(QStringLiteral("pid")).toDouble());
    return pids;
}

QString SplitTunnelE2eTest::excludeCall(int fd) const {
    QDBusConnection bus = PrivateSystemBus::shared().connect(QStringLiteral("split-e2e"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(TunnelBus::serviceName), QString::fromLatin1(ExcludedBus::objectPath),
        QString::fromLatin1(ExcludedBus::interfaceName), QString::fromLatin1(ExcludedBus::excludeMethod));
    call << QVariant::fromValue(QDBusUnixFileDescriptor(fd));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
    return reply.type() == QDBusMessage::ReplyMessage ? QStringLiteral("moved") : reply.errorMessage();
}

void SplitTunnelE2eTest::excludedGoesAroundOthersThrough_data() {
    QTest::addColumn<bool>("killSwitch");
    QTest::addColumn<bool>("guarded");
    QTest::newRow("kill switch off") << false << false;
    QTest::newRow("kill switch on") << true << false;
    QTest::newRow("DNS guarded beside the tunnel") << false << true;
}

void SplitTunnelE2eTest::excludedGoesAroundOthersThrough() {
    QFETCH(bool, killSwitch);
    QFETCH(bool, guarded);
    auto h = service();
    h->call(QStringLiteral("initialize"), flags(killSwitch, true));
    h->call(QStringLiteral("start"), guarded ? startArguments(m_guardedConfig) : startArguments());
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QCOMPARE(runCommand({"nft", "list", "table", "inet", "pelmora"}) == 0, killSwitch);
    QCOMPARE(runCommand({"nft", "list", "table", "inet", "pelmora_guard"}) == 0, guarded);

    LeakCapture uplink(m_outside->clientInterface());
    QCOMPARE(probe(false), QString());
    QCOMPARE(towardsOutside(uplink.take()), QStringList());

    QCOMPARE(probe(true), everyAttempt);
    const QStringList sent = towardsOutside(uplink.take());
    QVERIFY(!sent.isEmpty());
    for (const QString& packet : sent)
        QVERIFY2(packet.startsWith(QLatin1String("198.51.100.2 >")) ||
                     packet.startsWith(QLatin1String("2001:db8:51::2 >")),
                 qPrintable(packet));
    // The excluded program is gone, and so is its place in the group.
    QCOMPARE(excludedPids(), QList<qint64>());
    // And what runs normally afterwards still keeps the tunnel.
    QCOMPARE(probe(false), QString());
    QCOMPARE(towardsOutside(uplink.take()), QStringList());

    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    QVERIFY(runCommand({"nft", "list", "table", "inet", "pelmora_split"}) != 0);
    QByteArray rules;
    runCommand({"ip", "rule", "show"}, &rules);
    QVERIFY2(!rules.contains("0x706c6d"), rules.constData());
}

void SplitTunnelE2eTest::staysAroundAcrossReconnectAndSwitch() {
    // "reconnect" soon after the handshake, and long enough for the checks made there.
    const QStringList timings{"--stale-handshake", "2", "--reconnect-limit", "25"};
    auto h = service(timings);
    h->call(QStringLiteral("initialize"), flags(true, true));
    h->call(QStringLiteral("start"), startArguments());
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    // One program kept running outside the VPN through all that follows.
    QProcess kept;
    kept.setProcessEnvironment(cliEnvironment());
    kept.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kept.start(cli, {"exclude", "--", "python3", "-c", QString::fromLatin1(probeScript), outside4, outside6,
                     "serve"});
    const auto ask = [&kept]() -> QString {
        kept.write("go\n");
        if (!QTest::qWaitFor([&kept] { return kept.canReadLine(); }, 30000))
            return QStringLiteral("(no answer)");
        return QString::fromUtf8(kept.readLine().trimmed());
    };
    QCOMPARE(ask(), everyAttempt);
    QCOMPARE(excludedPids().size(), 1);

    // The exit peer stops answering: the tunnel waits in "reconnect", the program is not held up.
    m_net.setExitReachable(false);
    QVERIFY2(h->reported(QStringLiteral("reconnect"), 20000), qPrintable(h->stages().join(' ')));
    QCOMPARE(ask(), everyAttempt);
    QCOMPARE(probe(false), QString());
    m_net.setExitReachable(true);

    // Another location: wg-quick puts its rules back, and this one goes ahead of them again.
    h->clearStages();
    h->call(QStringLiteral("stop"), {{QStringLiteral("switching"), true}});
    h->call(QStringLiteral("start"), startArguments());
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QCOMPARE(ask(), everyAttempt);
    QCOMPARE(probe(false), QString());

    // The service crashes and starts again: the program stays outside, the new run adopts the
    // tunnel and keeps the way around it.
    QVERIFY(h->killHard(10000));
    h = std::make_unique<ServiceProcess>(m_dir.filePath("run"), m_interface,
                                         QStringList{QStringLiteral("--excluded-group"), m_group} + timings);
    // Adopted as coming back until its next handshake.
    QVERIFY2(QStringList({"connected", "reconnect"}).contains(h->stageAnswer()),
             qPrintable(h->stageAnswer()));
    QCOMPARE(ask(), everyAttempt);
    QCOMPARE(probe(false), QString());
    QCOMPARE(excludedPids().size(), 1);

    // A disconnect moves nothing back: the program stays outside until it ends.
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    QCOMPARE(excludedPids().size(), 1);
    kept.closeWriteChannel();
    QVERIFY(finished(kept, 10000));
    QCOMPARE(kept.exitCode(), 0);
    QCOMPARE(excludedPids(), QList<qint64>());
}

void SplitTunnelE2eTest::splitTunnelNeedsNoRouting() {
    auto h = service();
    h->call(QStringLiteral("initialize"), flags(true, true));
    h->call(QStringLiteral("start"), startArguments(false));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    // A tunnel for its pool only leaves the rest of the traffic alone: excluded programs simply run.
    QCOMPARE(probe(true), everyAttempt);
    QCOMPARE(probe(false), everyAttempt);
    QVERIFY(runCommand({"nft", "list", "table", "inet", "pelmora_split"}) != 0);
    QByteArray rules;
    runCommand({"ip", "rule", "show"}, &rules);
    QVERIFY2(!rules.contains("0x706c6d"), rules.constData());
}

void SplitTunnelE2eTest::movesByPidfdOnly() {
    auto h = service();
    const QString socketPath = m_dir.filePath(QStringLiteral("pidfds"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener, 1) == 0);
    const auto closeListener = qScopeGuard([listener] { ::close(listener); });

    QProcess reuse;
    reuse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reuse.start(QStringLiteral("unshare"), {"--pid", "--fork", "--mount-proc", "python3", "-c",
                                            QString::fromLatin1(reuseScript), socketPath});
    const auto endReuse = qScopeGuard([&reuse] {
        reuse.closeWriteChannel();
        finished(reuse, 10000);
    });
    const auto [line, fds] = receiveDescriptors(listener);
    QCOMPARE(fds.size(), 3);
    const auto closeFds = qScopeGuard([fds] {
        for (const int fd : fds)
            ::close(fd);
    });
    const QList<QByteArray> pids = line.split(' ');
    // The pid did come back, for another process.
    QCOMPARE(pids.value(0), pids.value(1));

    QCOMPARE(excludeCall(fds.at(0)), QString::fromUtf8(SplitTunnelTexts::processGone));
    QCOMPARE(excludedPids(), QList<qint64>());
    QCOMPARE(excludeCall(fds.at(2)), QString::fromUtf8(SplitTunnelTexts::notOwner));
    QCOMPARE(excludedPids(), QList<qint64>());
    // The pidfd of the process that now has the pid moves that one.
    QCOMPARE(excludeCall(fds.at(1)), QStringLiteral("moved"));
    QCOMPARE(excludedPids().size(), 1);
    // Not a pidfd at all.
    QFile plain(m_dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QCOMPARE(excludeCall(plain.handle()), QString::fromUtf8(SplitTunnelTexts::notAProcess));
}

void SplitTunnelE2eTest::refusesWithoutCgroupOrNftables_data() {
    QTest::addColumn<QString>("hidden"); // what this mount namespace stops showing
    QTest::addColumn<QString>("text");
    QTest::newRow("cgroup v2 not mounted")
        << "/sys/fs/cgroup" << QString::fromUtf8(SplitTunnelTexts::cgroupMissing);
    QTest::newRow("nftables missing") << QStandardPaths::findExecutable(QStringLiteral("nft"))
                                      << QString::fromUtf8(SplitTunnelTexts::nftablesMissing);
}

void SplitTunnelE2eTest::refusesWithoutCgroupOrNftables() {
    QFETCH(QString, hidden);
    QFETCH(QString, text);
    const QByteArray path = QFile::encodeName(hidden);
    // Only in the test's own mount namespace: the cgroup mount this run made, or nft covered by
    // an empty file that nothing may run.
    const bool cgroup = hidden == QLatin1String("/sys/fs/cgroup");
    QVERIFY2(cgroup ? ::umount2(path.constData(), 0) == 0
                    : ::mount("/dev/null", path.constData(), nullptr, MS_BIND, nullptr) == 0,
             path.constData());
    const auto restore = qScopeGuard([&] {
        if (cgroup)
            QVERIFY(::mount("cgroup2", "/sys/fs/cgroup", "cgroup2", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                            nullptr) == 0);
        else
            QVERIFY(::umount2(path.constData(), 0) == 0);
    });
    auto h = service();
    const QString ran = m_dir.filePath(QStringLiteral("ran"));
    QProcess refused;
    refused.setProcessEnvironment(cliEnvironment());
    refused.start(cli, {"exclude", "--", "touch", ran});
    QVERIFY(finished(refused, 20000));
    QCOMPARE(refused.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(refused.readAllStandardError()).trimmed(),
             QStringLiteral("pelmora-cli: ") + text);
    // Refused before it ran.
    QVERIFY(!QFileInfo::exists(ran));
}

void SplitTunnelE2eTest::cleanup() {
    if (TunnelPaths::interfacePresent(m_interface)) runCommand({"ip", "link", "delete", "dev", m_interface});
    runCommand({"nft", "delete", "table", "inet", "pelmora"});
    runCommand({"nft", "delete", "table", "inet", "pelmora_split"});
    for (const char* family : {"-4", "-6"})
        while (runCommand({"ip", family, "rule", "delete", "fwmark", "0x706c6d", "lookup", "main"}) == 0) {
        }
    QFile::remove(TunnelPaths::killSwitchMarkerPath(m_dir.filePath("run")));
    QFile::remove(TunnelPaths::configPath(m_dir.filePath("run"), m_interface));
    QFile::remove(TunnelPaths::recordPath(m_dir.filePath("run"), m_interface));
    m_net.setExitReachable(true);
}

void SplitTunnelE2eTest::cleanupTestCase() {
    m_resolver.closeWriteChannel();
    finished(m_resolver, 5000);
    m_outside.reset();
    // Only the groups this run made; whatever they held has ended by now.
    if (!m_groupFolder.isEmpty()) {
        if (!QTest::qWaitFor(
                [this] { return readAll(m_groupFolder + QStringLiteral("/cgroup.procs")).isEmpty(); }, 5000))
            qWarning("a program outside the VPN is still running");
        QDir().rmdir(m_groupFolder);
    }
    if (!m_testFolder.isEmpty() && !QDir().rmdir(m_testFolder))
        qWarning("the test's cgroup could not be removed");
}

int main(int argc, char** argv) {
    // The service sets the resolver a config names: in a resolv.conf of this test's own.
    if (E2eNetwork::insideClientNamespace() && !E2eNetwork::ownResolvConf("nameserver 192.0.2.53\n")) {
        qCritical("cannot give the test a resolv.conf of its own");
        return 1;
    }
    QCoreApplication app(argc, argv);
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty()) {
        const int result = E2eNetwork::runInClientNamespace(app.arguments().mid(1), 230000);
        OutsideHost::removeNamespace(QString::number(QCoreApplication::applicationPid() % 100000));
        return result;
    }
    SplitTunnelE2eTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_split_tunnel_e2e.moc"
