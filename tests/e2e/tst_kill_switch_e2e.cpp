// The kill switch end to end: the real helper in a client namespace with a full tunnel to the
// exit peer, and an "internet" host that is reachable only outside the tunnel. While the switch
// guards the tunnel nothing reaches that host, through drops, the engine giving up, a switch of
// location and a crash of the helper; a deliberate disconnect or a sign-out lets traffic flow
// again. The host's own rules, routes and resolver are compared before and after.
#include "build_config.h"
#include "dev_server.h"
#include "e2e_network.h"
#include "leak_capture.h"
#include "outside_host.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "platform/platform_exception.h"
#include "service_process.h"
#include "support/wait_task.h"
#include "table_watch.h"
#include "tunnel_backend.h"
#include "tunnel_paths.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Kind = OutsideHost::Kind;

bool tablePresent() {
    return runCommand({"nft", "list", "table", "inet", "pelmora"}) == 0;
}

QVariantMap flags(bool enabled, bool wanted) {
    return {{QStringLiteral("killSwitch"), enabled}, {QStringLiteral("tunnelWanted"), wanted}};
}

// The client's interface towards the exit peer.
QString exitVeth() {
    const QStringList names = QDir(QStringLiteral("/sys/class/net")).entryList({QStringLiteral("pvc*")});
    return names.value(0);
}

// The machine's own state a test must leave as it found it.
QString hostState() {
    QString state;
    for (const QStringList& command :
         {QStringList{"nft", "list", "ruleset"}, QStringList{"ip", "rule"}, QStringList{"ip", "-6", "rule"},
          QStringList{"ip", "route", "show", "table", "all"},
          QStringList{"ip", "-6", "route", "show", "table", "all"}}) {
        QByteArray output;
        runCommand(command, &output);
        state += command.join(' ') + '\n' + QString::fromUtf8(output) + '\n';
    }
    QFile resolver(QStringLiteral("/etc/resolv.conf"));
    if (resolver.open(QIODevice::ReadOnly)) state += QString::fromUtf8(resolver.readAll());
    return state;
}

} // namespace

class KillSwitchE2eTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void guardsThroughDropsUntilDisconnect();
    void switchReplacesTheTableWithoutAGap();
    void hostnameEndpointIsResolvedOnce();
    void crashedHelperLeavesTheTable_data();
    void crashedHelperLeavesTheTable();
    void cleanUpOnRemovalTakesAllAway();
    void persistentTableOutlivesAReboot_data();
    void persistentTableOutlivesAReboot();
    void keptTunnelWaitsForTheNetwork();
    void keptTunnelTheExitRefusesGivesUp();
    void splitTunnelGetsNoTable();
    void appRefusesSplitTunnel();
    void cliLogoutLiftsTheTable();
    void cleanup();
    void cleanupTestCase();

private:
    // Every direct attempt (TCP, UDP, ICMP over IPv4 and IPv6) and whether it was answered.
    QStringList answeredAttempts(bool bound) const;
    QVariantMap startArguments(const QString& config) const;
    std::unique_ptr<ServiceProcess> helper(const QStringList& options = {}) const;
    // The full tunnel to the same exit peer through a second endpoint (its IPv6 address on the
    // link), as another location would be; answers the config and that address.
    std::pair<QString, QString> otherEndpointConfig() const;

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    std::unique_ptr<OutsideHost> m_outside;
    QString m_interface;
    QString m_fullConfig;
    QString m_splitConfig;
    // "reconnect" soon after the handshake, and long enough for the checks made there.
    QStringList m_timings{"--stale-handshake", "2", "--reconnect-limit", "25"};
};

void KillSwitchE2eTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    for (const char* tool : {"nft", "python3"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    m_net = E2eNetwork::fromEnvironment();
    // The tag of the namespaces that the outer process made.
    const QString tag = m_net.clientNs.section('-', -1);
    m_interface = QStringLiteral("pelk") + tag;
    m_outside = std::make_unique<OutsideHost>(tag);
    m_splitConfig = m_net.addClient();
    m_fullConfig = m_splitConfig;
    m_fullConfig.replace(QRegularExpression(QStringLiteral("AllowedIPs = .*")),
                         QStringLiteral("AllowedIPs = 0.0.0.0/0, ::/0"));
    QVERIFY(m_fullConfig != m_splitConfig);
    // What the app-level case's own helper uses.
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("PELMORA_TUNNEL_BACKEND", "linux");
    qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath("run").toUtf8());
    qputenv("PELMORA_TUNNEL_INTERFACE", m_interface.toUtf8());
    AppIdentity::apply();
}

QVariantMap KillSwitchE2eTest::startArguments(const QString& config) const {
    return {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
            {QStringLiteral("wgQuickConfig"), config},
            {QStringLiteral("providerBundleIdentifier"), QStringLiteral("test")},
            {QStringLiteral("location"), QStringLiteral("DE")}};
}

std::unique_ptr<ServiceProcess> KillSwitchE2eTest::helper(const QStringList& options) const {
    auto process = std::make_unique<ServiceProcess>(m_dir.filePath("run"), m_interface, options);
    if (!process->reported(QStringLiteral("disconnected"), 5000) &&
        !process->reported(QStringLiteral("connected"), 1))
        qWarning("the helper reported no first stage");
    return process;
}

std::pair<QString, QString> KillSwitchE2eTest::otherEndpointConfig() const {
    const QString tag = m_net.clientNs.section('-', -1);
    const QString subnet = m_net.exitEndpoint.section('.', 2, 2);
    const QString address = QStringLiteral("fd00:231:%1::1").arg(subnet);
    if (runCommand({"ip", "netns", "exec", m_net.exitNs, "ip", "-6", "addr", "replace", address + "/64",
                    "dev", "pve" + tag, "nodad"}) != 0 ||
        runCommand({"ip", "-6", "addr", "replace", QStringLiteral("fd00:231:%1::2/64").arg(subnet), "dev",
                    exitVeth(), "nodad"}) != 0)
        qWarning("the second endpoint could not be set up");
    QString config = m_fullConfig;
    config.replace(m_net.exitEndpoint, QStringLiteral("[%1]:51820").arg(address));
    return {config, address};
}

QStringList KillSwitchE2eTest::answeredAttempts(bool bound) const {
    QStringList answered;
    for (const bool v6 : {false, true})
        for (const auto& [kind, name] :
             {std::pair{Kind::Tcp, "TCP"}, std::pair{Kind::Udp, "UDP"}, std::pair{Kind::Icmp, "ICMP"}})
            if (m_outside->answers(kind, v6, bound))
                answered << QStringLiteral("%1 over IPv%2").arg(QLatin1String(name)).arg(v6 ? 6 : 4);
    return answered;
}

void KillSwitchE2eTest::guardsThroughDropsUntilDisconnect() {
    const QStringList all{"TCP over IPv4", "UDP over IPv4", "ICMP over IPv4",
                          "TCP over IPv6", "UDP over IPv6", "ICMP over IPv6"};
    // Without the switch the outside host answers every attempt: the checks below can fail.
    QCOMPARE(answeredAttempts(false), all);

    auto h = helper(m_timings);
    QCOMPARE(h->call(QStringLiteral("initialize"), flags(true, true)).toMap().value("killSwitchActive"),
             false);
    h->call(QStringLiteral("start"), startArguments(m_fullConfig));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QVERIFY(tablePresent());
    QVERIFY(QFileInfo::exists(TunnelPaths::killSwitchMarkerPath(m_dir.filePath("run"))));
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);
    QCOMPARE(answeredAttempts(true), QStringList());

    // The exit peer stops: reconnect, and nothing leaves outside the tunnel but its own flow.
    const QString endpointAddress = m_net.exitEndpoint.section(':', 0, 0);
    LeakCapture outer(m_outside->clientInterface());
    LeakCapture towardsPeer(exitVeth());
    m_net.setExitReachable(false);
    h->clearStages();
    QVERIFY2(h->reported(QStringLiteral("reconnect"), 20000) ||
                 h->stageAnswer() == QLatin1String("reconnect"),
             qPrintable(h->stages().join(' ')));
    QCOMPARE(answeredAttempts(true), QStringList());
    QVERIFY(runCommand({"ping", "-c", "1", "-W", "2", m_net.exitTunnelAddress}) != 0);
    QCOMPARE(leaksOf(outer.take(), endpointAddress, 51820), QStringList());
    const QList<LeakCapture::Packet> peerSide = towardsPeer.take();
    QCOMPARE(leaksOf(peerSide, endpointAddress, 51820), QStringList());
    QVERIFY2(std::any_of(peerSide.begin(), peerSide.end(),
                         [&](const LeakCapture::Packet& p) {
                             return p.outgoing && p.destination == endpointAddress;
                         }),
             "the capture saw no packet to the endpoint");

    // The engine gives up: the tunnel is gone, the table stays, and the default route now leads
    // straight outside, unbound attempts included.
    QVERIFY2(h->reaches(QStringLiteral("no_connection"), 30000), qPrintable(h->stages().join(' ')));
    QVERIFY(!TunnelPaths::interfacePresent(m_interface));
    QVERIFY(tablePresent());
    QCOMPARE(answeredAttempts(false), QStringList());
    QCOMPARE(answeredAttempts(true), QStringList());
    QCOMPARE(leaksOf(outer.take(), endpointAddress, 51820), QStringList());

    // The peer is back and the tunnel with it.
    m_net.setExitReachable(true);
    h->clearStages();
    h->call(QStringLiteral("start"), startArguments(m_fullConfig));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);
    QCOMPARE(answeredAttempts(true), QStringList());

    // A deliberate disconnect lifts the table.
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 10000));
    QVERIFY(!tablePresent());
    QVERIFY(!QFileInfo::exists(TunnelPaths::killSwitchMarkerPath(m_dir.filePath("run"))));
    QCOMPARE(answeredAttempts(false), all);
}

// A location switch while connected: the stop keeps the table, nothing gets out while no tunnel
// is up, and the next start replaces the table with the new endpoint in one transaction, so at no
// point is it missing.
void KillSwitchE2eTest::switchReplacesTheTableWithoutAGap() {
    const auto [switched, address] = otherEndpointConfig();
    auto h = helper();
    h->call(QStringLiteral("initialize"), flags(true, true));
    h->call(QStringLiteral("start"), startArguments(m_fullConfig));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QVERIFY(tablePresent());

    TableWatch watch(true);
    h->call(QStringLiteral("stop"), {{QStringLiteral("switching"), true}});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 10000));
    QVERIFY2(tablePresent(), qPrintable(h->log()));
    QCOMPARE(answeredAttempts(false), QStringList());
    h->clearStages();
    h->call(QStringLiteral("start"), startArguments(switched));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);
    QByteArray table;
    runCommand({"nft", "list", "table", "inet", "pelmora"}, &table);
    QVERIFY2(table.contains(address.toLatin1()), table.constData());
    QVERIFY2(!table.contains(m_net.exitEndpoint.section(':', 0, 0).toLatin1()), table.constData());
    QVERIFY2(QTest::qWaitFor([&] { return watch.transactions() > 0; }, 5000), "nft monitor saw nothing");
    QCOMPARE(watch.gaps(), QStringList());

    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 10000));
    QVERIFY(!tablePresent());
}

// A hostname endpoint with two addresses: the helper resolves it once, and the table, the
// configuration wg-quick is handed and the interface's peer all name the same address.
void KillSwitchE2eTest::hostnameEndpointIsResolvedOnce() {
    if (QFile::symLinkTarget(QStringLiteral("/proc/self/ns/mnt")) ==
        QFile::symLinkTarget(QStringLiteral("/proc/1/ns/mnt")))
        QSKIP("needs a mount namespace of its own for its hosts file");
    const QString v6 = otherEndpointConfig().second;
    const QString v4 = m_net.exitEndpoint.section(':', 0, 0);
    const QString name = QStringLiteral("pelmora-exit.test");
    QFile hosts(m_dir.filePath("hosts"));
    QVERIFY(hosts.open(QIODevice::WriteOnly));
    hosts.write(QStringLiteral("%1 %3\n%2 %3\n").arg(v4, v6, name).toLatin1());
    hosts.close();
    QCOMPARE(runCommand({"mount", "--bind", hosts.fileName(), "/etc/hosts"}), 0);
    const auto unmount = qScopeGuard([] { runCommand({"umount", "/etc/hosts"}); });
    QString config = m_fullConfig;
    config.replace(m_net.exitEndpoint, name + QStringLiteral(":51820"));

    auto h = helper();
    h->call(QStringLiteral("initialize"), flags(true, true));
    h->call(QStringLiteral("start"), startArguments(config));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QFile handed(TunnelPaths::configPath(m_dir.filePath("run"), m_interface));
    QVERIFY(handed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(handed.readAll());
    QVERIFY2(!text.contains(name), "the hostname reached wg-quick");
    QByteArray table;
    runCommand({"nft", "list", "table", "inet", "pelmora"}, &table);
    QByteArray peers;
    runCommand({"wg", "show", m_interface, "endpoints"}, &peers);
    for (const QString& address : {v4, v6}) {
        const bool used = table.contains(address.toLatin1());
        QCOMPARE(text.contains(address), used);
        QCOMPARE(peers.contains(address.toLatin1()), used);
    }
    QVERIFY2(table.contains(v4.toLatin1()) != table.contains(v6.toLatin1()), table.constData());
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 10000));
}

void KillSwitchE2eTest::crashedHelperLeavesTheTable_data() {
    QTest::addColumn<bool>("tunnelWanted");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a tunnel is wanted") << true << "kept the kill-switch table found at start-up" << true;
    QTest::newRow("the user is disconnected")
        << false << "removed the kill-switch table found at start-up: the user is disconnected" << false;
}

// The service killed with a full tunnel up: the table stays while nothing runs, and the next run
// settles it from the flags the last one was given, before anyone has asked.
void KillSwitchE2eTest::crashedHelperLeavesTheTable() {
    QFETCH(bool, tunnelWanted);
    QFETCH(QString, logLine);
    QFETCH(bool, kept);
    {
        auto first = helper();
        first->call(QStringLiteral("initialize"), flags(true, tunnelWanted));
        first->call(QStringLiteral("start"), startArguments(m_fullConfig));
        QVERIFY2(first->reported(QStringLiteral("connected"), 20000), qPrintable(first->stages().join(' ')));
        QVERIFY(tablePresent());
        QVERIFY(first->killHard(5000));
    }
    QVERIFY(tablePresent());
    QCOMPARE(answeredAttempts(true), QStringList());

    auto next = helper();
    QVERIFY2(next->log().contains(QStringLiteral("found the kill-switch table")), qPrintable(next->log()));
    QVERIFY2(next->log().contains(logLine), qPrintable(next->log()));
    QCOMPARE(tablePresent(), kept);
    QCOMPARE(next->state().value("killSwitchActive").toBool(), kept);
    QCOMPARE(answeredAttempts(true).isEmpty(), kept);
    next->call(QStringLiteral("stop"), {});
    QVERIFY(!tablePresent());
}

// The package's removal: with a tunnel up, the table in place and the flags, the table's record and
// the tunnel kept for the next boot, the service stopped, `pelmora-tunneld --clean-up` leaves
// nothing of them.
void KillSwitchE2eTest::cleanUpOnRemovalTakesAllAway() {
    const QString runtime = m_dir.filePath("run");
    // Persistent, so the state folder holds the table's record and the tunnel's copy (its key) too.
    const QStringList kept{QDir(ServiceProcess::stateDir(runtime)).filePath("kill-switch.json"),
                           QDir(ServiceProcess::stateDir(runtime)).filePath("kept-tunnel.json")};
    QVariantMap on = flags(true, true);
    on.insert(QStringLiteral("persistent"), true);
    {
        auto h = helper();
        h->call(QStringLiteral("initialize"), on);
        h->call(QStringLiteral("start"), startArguments(m_fullConfig));
        QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
        // One round trip: what the service keeps at "connected" is written by its answer.
        h->state();
        QVERIFY(h->killHard(5000));
    }
    QVERIFY(tablePresent());
    QVERIFY(TunnelPaths::interfacePresent(m_interface));
    QVERIFY(QFileInfo::exists(QDir(runtime).filePath("flags.json")));
    for (const QString& path : kept)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QProcess cleanUp;
    cleanUp.setProcessChannelMode(QProcess::ForwardedChannels);
    cleanUp.start(QStringLiteral(PELMORA_BINARY_DIR "/plugins/wireguard/pelmora-tunneld"),
                  {"--runtime-dir", runtime, "--interface", m_interface, "--state-dir",
                   ServiceProcess::stateDir(runtime), "--clean-up"});
    QVERIFY(cleanUp.waitForFinished(60000));
    QCOMPARE(cleanUp.exitCode(), 0);
    QVERIFY(!tablePresent());
    QVERIFY(!TunnelPaths::interfacePresent(m_interface));
    QVERIFY(!QFileInfo::exists(QDir(runtime).filePath("flags.json")));
    QVERIFY(!QFileInfo::exists(TunnelPaths::configPath(runtime, m_interface)));
    QVERIFY(!QFileInfo::exists(TunnelPaths::recordPath(runtime, m_interface)));
    QVERIFY(!QFileInfo::exists(TunnelPaths::killSwitchMarkerPath(runtime)));
    for (const QString& path : kept)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(answeredAttempts(false).size(), 6);
}

void KillSwitchE2eTest::persistentTableOutlivesAReboot_data() {
    QTest::addColumn<bool>("persistent");
    QTest::newRow("persistent") << true;
    QTest::newRow("not persistent") << false;
}

// A reboot with a full tunnel up and the switch on: the kernel's table and interface and the runtime
// folder go, the state folder stays. The restore step that a start at boot runs first puts the
// table back only for a persistent switch, and the service started after brings the kept tunnel
// back, so the app reaches the backend through it while nothing else gets out; turning persistence
// off, then the switch, lifts both for good.
void KillSwitchE2eTest::persistentTableOutlivesAReboot() {
    QFETCH(bool, persistent);
    const QString runtime = m_dir.filePath("run");
    const QString kept = QDir(ServiceProcess::stateDir(runtime)).filePath("kill-switch.json");
    const QString keptTunnel = QDir(ServiceProcess::stateDir(runtime)).filePath("kept-tunnel.json");
    QVariantMap on = flags(true, true);
    on.insert(QStringLiteral("persistent"), persistent);
    {
        auto h = helper();
        h->call(QStringLiteral("initialize"), on);
        h->call(QStringLiteral("start"), startArguments(m_fullConfig));
        QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
        QVERIFY(tablePresent());
        QCOMPARE(h->state().value("persistent").toBool(), persistent);
        QCOMPARE(QFileInfo::exists(kept), persistent);
        // The tunnel's copy is written after the stage is reported.
        QTRY_COMPARE(QFileInfo::exists(keptTunnel), persistent);
        QVERIFY(h->killHard(5000));
    }
    if (persistent) {
        // It holds the tunnel's key: root's alone.
        const QFileInfo info(keptTunnel);
        QCOMPARE(info.ownerId(), 0u);
        QCOMPARE(info.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::Permissions());
    }
    QCOMPARE(runCommand({"nft", "delete", "table", "inet", "pelmora"}), 0);
    QCOMPARE(runCommand({"ip", "link", "delete", "dev", m_interface}), 0);
    for (const QString& file : QDir(runtime).entryList(QDir::Files))
        QVERIFY(QFile::remove(QDir(runtime).filePath(file)));
    QCOMPARE(answeredAttempts(false).size(), 6);

    const auto restore = [&] {
        QProcess step;
        step.setProcessChannelMode(QProcess::ForwardedChannels);
        step.start(QStringLiteral(PELMORA_BINARY_DIR "/plugins/wireguard/pelmora-tunneld"),
                   {"--runtime-dir", runtime, "--interface", m_interface, "--state-dir",
                    ServiceProcess::stateDir(runtime), "--restore-kill-switch"});
        return step.waitForFinished(30000) && step.exitStatus() == QProcess::NormalExit ? step.exitCode()
                                                                                        : -1;
    };
    QCOMPARE(restore(), 0);
    QCOMPARE(tablePresent(), persistent);
    QCOMPARE(answeredAttempts(false).isEmpty(), persistent);
    QCOMPARE(answeredAttempts(true).isEmpty(), persistent);
    if (!persistent) return;

    // The service started after it answers for the table from the record, keeps it for the app that
    // says what it said before, and brings the kept tunnel back: the exit (and the backend behind
    // it) answers through the tunnel, the outside host still not at all.
    LeakCapture outer(m_outside->clientInterface());
    auto next = helper();
    QVERIFY2(next->log().contains(QStringLiteral("kept the kill-switch table found at start-up")),
             qPrintable(next->log()));
    QVERIFY2(next->reaches(QStringLiteral("connected"), 20000), qPrintable(next->log()));
    const QVariantMap state = next->state();
    QCOMPARE(state.value("killSwitchActive").toBool(), true);
    QCOMPARE(state.value("persistent").toBool(), true);
    QCOMPARE(state.value("location").toString(), QStringLiteral("DE"));
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);
    QCOMPARE(answeredAttempts(false), QStringList());
    QCOMPARE(answeredAttempts(true), QStringList());
    QCOMPARE(leaksOf(outer.take(), m_net.exitEndpoint.section(':', 0, 0), 51820), QStringList());
    next->call(QStringLiteral("initialize"), on);
    QVERIFY(tablePresent());

    // Not persistent any more: the record and the tunnel's copy go, the table stays while the switch
    // is on; then off.
    next->call(QStringLiteral("initialize"), flags(true, true));
    QVERIFY(!QFileInfo::exists(kept));
    // The tunnel's copy follows the answer.
    QTRY_VERIFY(!QFileInfo::exists(keptTunnel));
    QVERIFY(tablePresent());
    next->call(QStringLiteral("initialize"), on);
    QVERIFY(QFileInfo::exists(kept));
    QTRY_VERIFY(QFileInfo::exists(keptTunnel));
    next->call(QStringLiteral("initialize"), flags(false, true));
    QVERIFY(!tablePresent());
    QVERIFY(!QFileInfo::exists(kept));
    QTRY_VERIFY(!QFileInfo::exists(keptTunnel));
    QCOMPARE(restore(), 0);
    QVERIFY(!tablePresent());
    next->call(QStringLiteral("stop"), {});
    QVERIFY(next->reaches(QStringLiteral("disconnected"), 10000));
    QCOMPARE(answeredAttempts(false).size(), 6);
}

// At boot the network may come long after the service: the kept tunnel waits for it past a start's
// time limit (never given up, which would leave only the table), and is up once the network is.
void KillSwitchE2eTest::keptTunnelWaitsForTheNetwork() {
    const QString runtime = m_dir.filePath("run");
    QVariantMap on = flags(true, true);
    on.insert(QStringLiteral("persistent"), true);
    // Once the network is back the limit runs: long enough for one of WireGuard's own retries.
    const QStringList deadline{"--handshake-deadline", "6"};
    {
        auto h = helper(deadline);
        h->call(QStringLiteral("initialize"), on);
        h->call(QStringLiteral("start"), startArguments(m_fullConfig));
        QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
        // Kept once "connected" is out; the crash comes after.
        QTRY_VERIFY(QFileInfo::exists(QDir(ServiceProcess::stateDir(runtime)).filePath("kept-tunnel.json")));
        QVERIFY(h->killHard(5000));
    }
    QCOMPARE(runCommand({"ip", "link", "delete", "dev", m_interface}), 0);
    for (const QString& file : QDir(runtime).entryList(QDir::Files))
        QVERIFY(QFile::remove(QDir(runtime).filePath(file)));
    // No network: the exit's side of the link is down.
    const QString exitLink = QStringLiteral("pve") + m_net.clientNs.section('-', -1);
    QCOMPARE(runCommand({"ip", "netns", "exec", m_net.exitNs, "ip", "link", "set", exitLink, "down"}), 0);

    auto next = helper(deadline);
    QVERIFY2(next->reaches(QStringLiteral("connecting"), 10000), qPrintable(next->stages().join(' ')));
    QTest::qWait(7000);
    QCOMPARE(next->stageAnswer(), QStringLiteral("connecting"));
    QVERIFY2(!next->stages().contains(QStringLiteral("no_connection")), qPrintable(next->stages().join(' ')));
    QVERIFY(TunnelPaths::interfacePresent(m_interface));
    QVERIFY(tablePresent());
    QCOMPARE(answeredAttempts(true), QStringList());

    QCOMPARE(runCommand({"ip", "netns", "exec", m_net.exitNs, "ip", "link", "set", exitLink, "up"}), 0);
    QVERIFY2(next->reaches(QStringLiteral("connected"), 30000), qPrintable(next->stages().join(' ')));
    // Carries traffic: any of three echoes answered (one was seen lost on a fully loaded machine).
    QCOMPARE(runCommand({"ping", "-c", "3", "-i", "0.5", "-W", "3", m_net.exitTunnelAddress}), 0);
    QCOMPARE(answeredAttempts(true), QStringList());
    next->call(QStringLiteral("stop"), {});
    QVERIFY(next->reaches(QStringLiteral("disconnected"), 10000));
    QVERIFY(!tablePresent());
}

// After a reboot the kept tunnel's key may be one the backend has dropped: with the network there
// and no answer, the start's time limit ends the wait, the table stays (nothing leaks past it), and
// turning the switch off frees the machine.
void KillSwitchE2eTest::keptTunnelTheExitRefusesGivesUp() {
    const QString runtime = m_dir.filePath("run");
    const QString keptTunnel = QDir(ServiceProcess::stateDir(runtime)).filePath("kept-tunnel.json");
    QVariantMap on = flags(true, true);
    on.insert(QStringLiteral("persistent"), true);
    const QStringList deadline{"--handshake-deadline", "2"};
    {
        auto h = helper(deadline);
        h->call(QStringLiteral("initialize"), on);
        h->call(QStringLiteral("start"), startArguments(m_fullConfig));
        QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
        QTRY_VERIFY(QFileInfo::exists(keptTunnel));
        QVERIFY(h->killHard(5000));
    }
    QCOMPARE(runCommand({"ip", "link", "delete", "dev", m_interface}), 0);
    for (const QString& file : QDir(runtime).entryList(QDir::Files))
        QVERIFY(QFile::remove(QDir(runtime).filePath(file)));
    m_net.setClientKnown(m_fullConfig, false);
    const auto knownAgain = qScopeGuard([this] { m_net.setClientKnown(m_fullConfig, true); });

    LeakCapture outer(m_outside->clientInterface());
    LeakCapture towardsPeer(exitVeth());
    auto next = helper(deadline);
    QVERIFY2(next->reported(QStringLiteral("connecting"), 10000), qPrintable(next->stages().join(' ')));
    QVERIFY2(next->reaches(QStringLiteral("no_connection"), 20000), qPrintable(next->log()));
    QVERIFY(!TunnelPaths::interfacePresent(m_interface));
    QVERIFY(tablePresent());
    QCOMPARE(next->state().value("killSwitchActive").toBool(), true);
    QCOMPARE(answeredAttempts(false), QStringList());
    QCOMPARE(answeredAttempts(true), QStringList());
    const QString endpointAddress = m_net.exitEndpoint.section(':', 0, 0);
    QCOMPARE(leaksOf(outer.take(), endpointAddress, 51820), QStringList());
    QCOMPARE(leaksOf(towardsPeer.take(), endpointAddress, 51820), QStringList());
    // Still kept for the next boot, until the switch is turned off.
    QVERIFY(QFileInfo::exists(keptTunnel));

    next->call(QStringLiteral("initialize"), flags(false, true));
    QVERIFY(!tablePresent());
    QVERIFY(!QFileInfo::exists(keptTunnel));
    QCOMPARE(answeredAttempts(false).size(), 6);
}

void KillSwitchE2eTest::splitTunnelGetsNoTable() {
    auto h = helper();
    h->call(QStringLiteral("initialize"), flags(true, true));
    h->call(QStringLiteral("start"), startArguments(m_splitConfig));
    QVERIFY2(h->reported(QStringLiteral("connected"), 20000), qPrintable(h->stages().join(' ')));
    QVERIFY(!tablePresent());
    const QVariantMap answer = h->call(QStringLiteral("initialize"), flags(true, true)).toMap();
    QCOMPARE(answer.value("fullTunnel"), QVariant(false));
    QCOMPARE(answer.value("killSwitchActive"), QVariant(false));
    QVERIFY(!tablePresent());
    QVERIFY(!answeredAttempts(false).isEmpty());
    h->call(QStringLiteral("stop"), {});
}

void KillSwitchE2eTest::appRefusesSplitTunnel() {
    // The app's own path: the plug-in as a client of the service, the setting in this run's preferences.
    const auto service = helper();
    WireguardPlugin::install();
    VpnService& vpn = VpnService::instance();
    test_support::waitTask(vpn.initialize());
    QString lastStage;
    connect(&WireguardPlugin::backend(), &TunnelBackend::stageChanged, this,
            [&lastStage](const QString& code) { lastStage = code; });
    QCOMPARE(test_support::waitTask(vpn.setKillSwitch(true)), false);
    QVERIFY(KillSwitchSetting::instance().enabled());

    QSignalSpy notices(&vpn, &VpnService::killSwitchNotice);
    test_support::waitTask(vpn.connect(m_net.exitEndpoint, m_splitConfig, QStringLiteral("DE")));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first().toString(), KillSwitchSetting::refusalText());
    QCOMPARE(notices.first().first().toString(),
             QStringLiteral("The kill switch needs a tunnel that carries all your traffic."));
    QVERIFY2(QTest::qWaitFor([&] { return lastStage == QLatin1String("connected"); }, 20000),
             qPrintable(lastStage));
    QVERIFY(!tablePresent());

    // Turning it on again with the split tunnel up is refused, and the setting goes back to off.
    test_support::waitTask(vpn.setKillSwitch(false));
    try {
        test_support::waitTask(vpn.setKillSwitch(true));
        QFAIL("turning the switch on over a split tunnel was not refused");
    } catch (const PlatformException& refusal) {
        QCOMPARE(refusal.code(), QStringLiteral("kill_switch_refused"));
        QCOMPARE(refusal.message().value_or(QString()), KillSwitchSetting::refusalText());
    }
    QVERIFY(!KillSwitchSetting::instance().enabled());
    QVERIFY(!tablePresent());
    test_support::waitTask(vpn.disconnect());
    QVERIFY(QTest::qWaitFor([&] { return lastStage == QLatin1String("disconnected"); }, 10000));

    // A full tunnel with the switch on gets the table; the app's disconnect takes it away.
    test_support::waitTask(vpn.setKillSwitch(true));
    test_support::waitTask(vpn.connect(m_net.exitEndpoint, m_fullConfig, QStringLiteral("DE")));
    QVERIFY2(
        QTest::qWaitFor([&] { return lastStage == QLatin1String("connected") && tablePresent(); }, 20000),
        qPrintable(lastStage));
    QVERIFY(KillSwitchSetting::instance().tunnelWanted());
    QVERIFY(WireguardPlugin::backend().killSwitchActive());

    // The persistent switch from the app reaches the service: the table's record is kept, and goes.
    const QString kept = QDir(ServiceProcess::stateDir(m_dir.filePath("run"))).filePath("kill-switch.json");
    QCOMPARE(test_support::waitTask(vpn.setKillSwitchPersistent(true)), true);
    QVERIFY(QFileInfo::exists(kept));
    QTRY_VERIFY(WireguardPlugin::backend().state().killSwitch.persistent);
    QCOMPARE(test_support::waitTask(vpn.setKillSwitchPersistent(false)), true);
    QVERIFY(!QFileInfo::exists(kept));

    // The home's switch of location: its stop keeps the table, the connect replaces it.
    const auto [switched, address] = otherEndpointConfig();
    TableWatch watch(true);
    test_support::waitTask(vpn.stopForSwitch());
    QVERIFY(QTest::qWaitFor([&] { return lastStage == QLatin1String("disconnected"); }, 10000));
    QVERIFY(tablePresent());
    QVERIFY(KillSwitchSetting::instance().tunnelWanted());
    test_support::waitTask(
        vpn.connect(QStringLiteral("[%1]:51820").arg(address), switched, QStringLiteral("FR")));
    QVERIFY2(QTest::qWaitFor([&] { return lastStage == QLatin1String("connected"); }, 20000),
             qPrintable(lastStage));
    QVERIFY(QTest::qWaitFor([&] { return watch.transactions() > 0; }, 5000));
    QCOMPARE(watch.gaps(), QStringList());
    QVERIFY(tablePresent());

    test_support::waitTask(vpn.disconnect());
    QVERIFY(QTest::qWaitFor([&] { return lastStage == QLatin1String("disconnected"); }, 10000));
    QVERIFY(!tablePresent());
    QVERIFY(!KillSwitchSetting::instance().tunnelWanted());
    QVERIFY(!WireguardPlugin::backend().killSwitchActive());

    // A split tunnel another client starts: the app takes its coverage from the service's state.
    QVERIFY(!vpn.fullTunnel());
    service->call(QStringLiteral("start"), startArguments(m_splitConfig));
    QVERIFY2(QTest::qWaitFor([&] { return lastStage == QLatin1String("connected"); }, 20000),
             qPrintable(lastStage));
    QVERIFY(vpn.fullTunnel() == false);
    QCOMPARE(KillSwitchSetting::unguardedNote(KillSwitchSetting::instance().enabled(), vpn.fullTunnel()),
             KillSwitchSetting::refusalText());
    service->call(QStringLiteral("stop"), {});
    QVERIFY(QTest::qWaitFor([&] { return lastStage == QLatin1String("disconnected"); }, 10000));
    QVERIFY(!vpn.fullTunnel());
}

// pelmora-cli against a devserver handing out full tunnels to the exit peer: signing out stops the
// tunnel and lifts the table, as a deliberate disconnect does.
void KillSwitchE2eTest::cliLogoutLiftsTheTable() {
    const auto service = helper();
    devserver::DevServerConfig config;
    config.port = 0;
    config.dataDir = m_dir.filePath("devserver");
    config.exitInterface = m_net.exitInterface;
    config.exitNetns = m_net.exitNs;
    config.exitEndpoint = m_net.exitEndpoint;
    config.exitPublicKey = m_net.exitPublicKey;
    // A pool of its own, so the peers it adds never take the tunnel address of this test's key;
    // a handshake needs no route back.
    config.addressPool = QStringLiteral("10.234.%1.0/24").arg(m_net.exitEndpoint.section('.', 2, 2));
    config.allowedIps = QStringLiteral("0.0.0.0/0, ::/0");
    devserver::DevServer server(config);
    server.start();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.filePath("cli-home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath("cli-home/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath("cli-home/data"));
    env.insert(QStringLiteral("PELMORA_SESSION_STORE"), QStringLiteral("file"));
    env.insert(QStringLiteral("PELMORA_DEV_CONFIG"), server.devConfigPath());
    // The devserver in this process answers while the command runs.
    const auto cli = [&env](const QStringList& args, const QByteArray& input) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"), args);
        process.write(input);
        process.closeWriteChannel();
        if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QCOMPARE(cli({"login", server.demoEmail()}, server.demoPassword().toUtf8() + '\n'), 0);
    QCOMPARE(cli({"killswitch", "on"}, {}), 0);
    QCOMPARE(cli({"connect", "DE"}, {}), 0);
    QVERIFY(tablePresent());
    QCOMPARE(cli({"logout"}, {}), 0);
    QVERIFY(!tablePresent());
    QVERIFY(!TunnelPaths::interfacePresent(m_interface));
    QVERIFY(cli({"whoami"}, {}) != 0);
}

void KillSwitchE2eTest::cleanup() {
    // Each case starts from no table and no tunnel, whatever the last one left.
    if (tablePresent()) runCommand({"nft", "delete", "table", "inet", "pelmora"});
    if (TunnelPaths::interfacePresent(m_interface)) runCommand({"ip", "link", "delete", "dev", m_interface});
    QFile::remove(TunnelPaths::killSwitchMarkerPath(m_dir.filePath("run")));
    QFile::remove(TunnelPaths::configPath(m_dir.filePath("run"), m_interface));
    QFile::remove(TunnelPaths::recordPath(m_dir.filePath("run"), m_interface));
    QFile::remove(QDir(ServiceProcess::stateDir(m_dir.filePath("run"))).filePath("kill-switch.json"));
    QFile::remove(QDir(ServiceProcess::stateDir(m_dir.filePath("run"))).filePath("kept-tunnel.json"));
    runCommand({"ip", "netns", "exec", m_net.exitNs, "ip", "link", "set", m_net.exitInterface, "up"});
    m_net.setExitReachable(true);
    runCommand({"ip", "netns", "exec", m_net.exitNs, "ip", "link", "set",
                QStringLiteral("pve") + m_net.clientNs.section('-', -1), "up"});
}

void KillSwitchE2eTest::cleanupTestCase() {
    m_outside.reset();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty()) {
        const QString before = hostState();
        const int result = E2eNetwork::runInClientNamespace(app.arguments().mid(1), 230000);
        OutsideHost::removeNamespace(QString::number(QCoreApplication::applicationPid() % 100000));
        const QString after = hostState();
        if (before != after) {
            qCritical("the machine's own rules, routes or resolver changed:\n--- before\n%s\n--- after\n%s",
                      qPrintable(before), qPrintable(after));
            return 1;
        }
        return result;
    }
    KillSwitchE2eTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kill_switch_e2e.moc"
