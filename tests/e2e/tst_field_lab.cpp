// The tunnel in the field lab (two uplinks behind home routers that resolve names themselves, an
// internet, the exit behind it): with a full tunnel that names DNS every query reaches only the
// exit's resolver, whichever way the system's resolver is set, and the resolver is put back
// exactly, also after a crash of the service; a tunnel without IPv6 lets no IPv6 out beside it.
// Every case counts what leaves the uplinks outside the tunnel; the connection check finds the
// same leak from the system's state.
#include "build_config.h"
#include "e2e_network.h"
#include "field_lab.h"
#include "service_process.h"
#include "support/private_system_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <tuple>

#include <arpa/inet.h>
#include <net/if.h>
#include <sys/mount.h>

namespace {

// A user who may not read the firewall, as a desktop session runs the check.
constexpr uint otherUid = 65534;
constexpr auto resolvConf = "/etc/resolv.conf";
// What DHCP on the wired LAN would have written: its router as resolver.
const QByteArray lanResolvConf =
    "# from the wired LAN\nnameserver 192.168.10.1\noptions timeout:1 attempts:1\n";
const QStringList timings{"--stale-handshake", "2", "--reconnect-limit", "25"};
// For cases that must not see a drop: a handshake goes stale only long after it.
const QStringList steadyTimings{"--stale-handshake", "40", "--reconnect-limit", "25"};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An IPv4 address's four bytes in hex, as the resolved stand-in records them.
QString hexOf(const QString& address) {
    unsigned char bytes[4] = {};
    ::inet_pton(AF_INET, address.toLatin1().constData(), bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), 4).toHex());
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// systemd-resolved as far as the service uses it, on the private system bus: every call recorded
// as "Method index values".
class ResolvedStandIn : public QDBusVirtualObject {
public:
    ResolvedStandIn()
        : m_bus(PrivateSystemBus::shared().connect(QStringLiteral("resolved-stand-in"))) {
        m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/resolve1"), this);
        if (!m_bus.registerService(QStringLiteral("org.freedesktop.resolve1")))
            qWarning("the resolved stand-in cannot take its name");
    }
    ~ResolvedStandIn() override {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.resolve1"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/resolve1"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QVariantList arguments = message.arguments();
        QStringList values;
        if (arguments.size() > 1 && arguments.at(1).canConvert<QDBusArgument>()) {
            const QDBusArgument list = arguments.at(1).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                list.beginStructure();
                if (message.member() == QLatin1String("SetLinkDNS")) {
                    int family = 0;
                    QByteArray address;
                    list >> family >> address;
                    values << QStringLiteral("%1/%2").arg(family).arg(QString::fromLatin1(address.toHex()));
                } else {
                    QString domain;
                    bool routing = false;
                    list >> domain >> routing;
                    values << (routing ? QStringLiteral("~") : QString()) + domain;
                }
                list.endStructure();
            }
            list.endArray();
        } else if (arguments.size() > 1) {
            values << arguments.at(1).toString();
        }
        calls << QStringLiteral("%1 %2 %3")
                     .arg(message.member(), arguments.value(0).toString(), values.join(QLatin1Char(',')));
        connection.send(message.createReply());
        return true;
    }

    QStringList calls;

private:
    QDBusConnection m_bus;
};

} // namespace

class FieldLabTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dnsGoesOnlyThroughTheTunnel_data();
    void dnsGoesOnlyThroughTheTunnel();
    void resolverKinds_data();
    void resolverKinds();
    void resolverOutlivesACrash_data();
    void resolverOutlivesACrash();
    void noIpv6BesideTheTunnel_data();
    void noIpv6BesideTheTunnel();
    void connectionCheckFindsTheLeak();
    void hundredStateChangesLeakNothing();
    void resumeHeals();
    void exitRestartHandshakesAgain();
    void deadExitReconnects_data();
    void deadExitReconnects();
    void networkChangeHeals_data();
    void networkChangeHeals();
    void cleanup();
    void cleanupTestCase();

private:
    std::unique_ptr<ServiceProcess> service(const QStringList& timing = timings) const;
    void connectWith(ServiceProcess& service, const QString& config, bool killSwitch) const;
    QString config(bool dns, bool ipv6) const;
    void connectQuietly(ServiceProcess& service, bool killSwitch) const;
    // Whether the exit has the client at this address within the time.
    bool exitSees(const QString& address, int timeoutMs) const;
    // Whether the exit has had a handshake with the client since it was made.
    bool exitHandshaked() const;
    QString runDir() const { return m_dir.filePath(QStringLiteral("run")); }

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    std::unique_ptr<FieldLab> m_lab;
    QString m_interface;
    QString m_client;
};

void FieldLabTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (const QString reason = FieldLab::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    m_net = E2eNetwork::fromEnvironment();
    m_interface = QStringLiteral("pelf") + m_net.clientNs.section('-', -1);
    m_lab = std::make_unique<FieldLab>(m_net);
    m_client = m_net.addClient();
    QCOMPARE(readAll(QString::fromLatin1(resolvConf)), lanResolvConf);
}

QString FieldLabTest::config(bool dns, bool ipv6) const {
    QString text = m_client;
    text.replace(QRegularExpression(QStringLiteral("AllowedIPs = .*")),
                 ipv6 ? QStringLiteral("AllowedIPs = 0.0.0.0/0, ::/0")
                      : QStringLiteral("AllowedIPs = 0.0.0.0/0"));
    if (dns)
        text.replace(QStringLiteral("\n\n[Peer]"),
                     QStringLiteral("\nDNS = %1, lab.test\n\n[Peer]").arg(m_lab->exitResolver()));
    return text;
}

std::unique_ptr<ServiceProcess> FieldLabTest::service(const QStringList& timing) const {
    auto process = std::make_unique<ServiceProcess>(runDir(), m_interface, timing);
    if (!process->reported(QStringLiteral("disconnected"), 5000) &&
        !process->reported(QStringLiteral("connected"), 1))
        qWarning("the service reported no first stage");
    return process;
}

void FieldLabTest::connectWith(ServiceProcess& service, const QString& config, bool killSwitch) const {
    service.call(QStringLiteral("initialize"), {{QStringLiteral("killSwitch"), killSwitch},
                                                {QStringLiteral("tunnelWanted"), true},
                                                {QStringLiteral("allowLocalNetworks"), true}});
    service.call(QStringLiteral("start"),
                 {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
                  {QStringLiteral("wgQuickConfig"), config},
                  {QStringLiteral("providerBundleIdentifier"), QStringLiteral("test")},
                  {QStringLiteral("location"), QStringLiteral("DE")}});
    QVERIFY2(service.reported(QStringLiteral("connected"), 20000), qPrintable(service.stages().join(' ')));
}

void FieldLabTest::dnsGoesOnlyThroughTheTunnel_data() {
    QTest::addColumn<bool>("killSwitch");
    QTest::newRow("kill switch off") << false;
    QTest::newRow("kill switch on, local networks allowed") << true;
}

void FieldLabTest::dnsGoesOnlyThroughTheTunnel() {
    QFETCH(bool, killSwitch);
    // Before: the LAN's resolver answers, both directly and for the system's resolver, and the
    // counter takes those queries for the leaks they would be beside a tunnel.
    m_lab->startCapture();
    QCOMPARE(FieldLab::resolve(), m_lab->lanAnswer(FieldLab::Wired));
    QCOMPARE(FieldLab::query(m_lab->lanResolver(FieldLab::WiFi)), m_lab->lanAnswer(FieldLab::WiFi));
    const QStringList unguarded = m_lab->takeLeaks();
    QVERIFY2(unguarded.size() >= 2 && unguarded.filter(QStringLiteral(":53")).size() == unguarded.size(),
             qPrintable(unguarded.join('\n')));

    auto h = service();
    connectWith(*h, config(true, true), killSwitch);
    m_lab->startCapture();
    QCOMPARE(FieldLab::resolve(), m_lab->exitAnswer());
    QCOMPARE(FieldLab::query(m_lab->exitResolver()), m_lab->exitAnswer());
    // A program that asks the home router itself gets no answer: that query must not leave.
    for (const FieldLab::Uplink uplink : {FieldLab::Wired, FieldLab::WiFi})
        QCOMPARE(FieldLab::query(m_lab->lanResolver(uplink)), QString());
    // The rest of the LAN stays reachable.
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "2", m_lab->lanResolver(FieldLab::Wired)}), 0);
    QCOMPARE(m_lab->takeLeaks(), QStringList());

    if (killSwitch) {
        // Blocked: the exit is gone, the table stays, and the LAN resolver is still out of reach.
        m_net.setExitReachable(false);
        QVERIFY2(h->reported(QStringLiteral("reconnect"), 20000), qPrintable(h->stages().join(' ')));
        QCOMPARE(FieldLab::query(m_lab->lanResolver(FieldLab::Wired)), QString());
        QCOMPARE(FieldLab::query(m_lab->exitResolver()), QString());
        QCOMPARE(m_lab->takeLeaks(), QStringList());
        // The service gives up and takes the tunnel down: the kill switch alone guards, and the
        // resolver is the LAN's again, which it keeps out of reach.
        QVERIFY2(h->reaches(QStringLiteral("no_connection"), 40000), qPrintable(h->stages().join(' ')));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/sys/class/net/") + m_interface));
        QCOMPARE(runCommand({"nft", "list", "table", "inet", "pelmora"}), 0);
        QCOMPARE(readAll(QString::fromLatin1(resolvConf)), lanResolvConf);
        m_lab->probe();
        for (const FieldLab::Uplink uplink : {FieldLab::Wired, FieldLab::WiFi})
            QCOMPARE(FieldLab::query(m_lab->lanResolver(uplink)), QString());
        QCOMPARE(m_lab->takeLeaks(), QStringList());
        m_net.setExitReachable(true);
    }
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    qInfo("leak counter: %lld packets on the uplinks while guarded, 0 leaks",
          qlonglong(m_lab->packetsSeen()));
    // Put back byte for byte, and the router answers again.
    QCOMPARE(readAll(QString::fromLatin1(resolvConf)), lanResolvConf);
    QCOMPARE(FieldLab::resolve(), m_lab->lanAnswer(FieldLab::Wired));
    QCOMPARE(FieldLab::query(m_lab->lanResolver(FieldLab::WiFi)), m_lab->lanAnswer(FieldLab::WiFi));
}

void FieldLabTest::resolverKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("resolvconf") << QStringLiteral("resolvconf");
    QTest::newRow("systemd-resolved") << QStringLiteral("resolved");
}

void FieldLabTest::resolverKinds() {
    QFETCH(QString, kind);
    const QString record = m_dir.filePath(QStringLiteral("resolvconf.calls"));
    std::unique_ptr<ResolvedStandIn> resolved;
    if (kind == QLatin1String("resolvconf")) {
        // The stand-in first on the service's search path, in this test's mount namespace only.
        QVERIFY(::mount("pelmora-test", "/usr/local/sbin", "tmpfs", 0, "mode=0755") == 0);
        QVERIFY(writeAll(QStringLiteral("/usr/local/sbin/resolvconf"),
                         QStringLiteral("#!/bin/sh\necho \"$*\" >> %1\ncat >> %1\n").arg(record).toUtf8()));
        QFile::setPermissions(QStringLiteral("/usr/local/sbin/resolvconf"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else {
        resolved = std::make_unique<ResolvedStandIn>();
    }
    auto h = service();
    connectWith(*h, config(true, true), false);
    const int index = int(::if_nametoindex(m_interface.toLatin1().constData()));
    QVERIFY(index > 0);
    if (resolved) {
        QTRY_COMPARE(
            resolved->calls,
            (QStringList{QStringLiteral("SetLinkDNS %1 2/%2").arg(index).arg(hexOf(m_lab->exitResolver())),
                         QStringLiteral("SetLinkDomains %1 ~.,lab.test").arg(index),
                         QStringLiteral("SetLinkDefaultRoute %1 true").arg(index)}));
    } else {
        QCOMPARE(QString::fromUtf8(readAll(record)),
                 QStringLiteral("-a %1 -m 0 -x\nnameserver %2\nsearch lab.test\n")
                     .arg(m_interface, m_lab->exitResolver()));
    }
    // The file itself is the resolver program's business here.
    QCOMPARE(readAll(QString::fromLatin1(resolvConf)), lanResolvConf);
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    if (!resolved)
        QVERIFY2(QString::fromUtf8(readAll(record)).endsWith(QStringLiteral("-d %1 -f\n").arg(m_interface)),
                 readAll(record).constData());
    h.reset();
    if (!resolved) QVERIFY(::umount2("/usr/local/sbin", MNT_DETACH) == 0);
}

void FieldLabTest::resolverOutlivesACrash_data() {
    QTest::addColumn<bool>("tunnelSurvives");
    QTest::newRow("restarted service adopts the tunnel, the stop restores") << true;
    QTest::newRow("tunnel gone meanwhile, the start restores") << false;
}

void FieldLabTest::resolverOutlivesACrash() {
    QFETCH(bool, tunnelSurvives);
    auto h = service();
    connectWith(*h, config(true, true), false);
    const QByteArray set = readAll(QString::fromLatin1(resolvConf));
    QVERIFY2(set.contains("nameserver " + m_lab->exitResolver().toLatin1()), set.constData());
    QVERIFY(h->killHard(5000));
    h.reset();
    // The crash leaves the tunnel's resolver in place.
    QCOMPARE(readAll(QString::fromLatin1(resolvConf)), set);
    if (!tunnelSurvives) QCOMPARE(runCommand({"ip", "link", "delete", m_interface}), 0);
    h = service();
    if (tunnelSurvives) {
        // Adopted, not taken down: "reconnect" until traffic brings a fresh handshake.
        QVERIFY2(h->reported(QStringLiteral("reconnect"), 10000) ||
                     h->reported(QStringLiteral("connected"), 1),
                 qPrintable(h->stages().join(' ')));
        QCOMPARE(FieldLab::resolve(), m_lab->exitAnswer());
        h->call(QStringLiteral("stop"), {});
        QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    }
    QCOMPARE(readAll(QString::fromLatin1(resolvConf)), lanResolvConf);
    QCOMPARE(runCommand({"nft", "list", "table", "inet", "pelmora_guard"}) == 0, false);
}

void FieldLabTest::noIpv6BesideTheTunnel_data() {
    QTest::addColumn<bool>("tunnelIpv6");
    QTest::addColumn<bool>("killSwitch");
    QTest::newRow("IPv4-only tunnel, kill switch off") << false << false;
    QTest::newRow("IPv4-only tunnel, kill switch on") << false << true;
    QTest::newRow("dual-stack tunnel, kill switch off") << true << false;
}

void FieldLabTest::noIpv6BesideTheTunnel() {
    QFETCH(bool, tunnelIpv6);
    QFETCH(bool, killSwitch);
    // Before: the echo host answers over both, so the checks below can fail.
    QVERIFY(m_lab->echoAnswers(false));
    QVERIFY(m_lab->echoAnswers(true));
    auto h = service();
    connectWith(*h, config(false, tunnelIpv6), killSwitch);
    m_lab->startCapture();
    // IPv4 goes through the tunnel (the exit forwards it); IPv6 goes nowhere beside it.
    QVERIFY(m_lab->echoAnswers(false));
    QVERIFY(!m_lab->echoAnswers(true));
    // The link stays: every host on the wired LAN answers at its link-local address.
    QCOMPARE(runCommand(
                 {"ping", "-6", "-c", "1", "-W", "2", "ff02::1%" + m_lab->uplinkInterface(FieldLab::Wired)}),
             0);
    QCOMPARE(m_lab->takeLeaks(), QStringList());
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    qInfo("leak counter: %lld packets on the uplinks while guarded, 0 leaks",
          qlonglong(m_lab->packetsSeen()));
    QVERIFY(m_lab->echoAnswers(true));
}

// pelmora-cli check in the client namespace, connected with an IPv4-only tunnel that names DNS:
// no leak while the leak guard stands, read alike by root and by a user who may not run nft (the
// tunnel service reads the tables for them); a public host routed beside the tunnel, and the IPv6
// leak once the guard is taken away, each by name - and the echo host answering shows each leak is
// real. With the kill switch on, and with a dual-stack tunnel, nothing leaks; with both the same
// route leaks nothing, until a rule that accepts everything opens the switch's table.
void FieldLabTest::connectionCheckFindsTheLeak() {
    // busAddress: the system bus the check calls the service on; empty for the lab's own.
    const auto check = [this](uint uid, const QString& busAddress = {}) {
        QStringList command;
        if (uid != 0)
            command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(uid)
                    << QStringLiteral("--regid=%1").arg(uid) << QStringLiteral("--clear-groups");
        command << QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli") << QStringLiteral("--json")
                << QStringLiteral("check");
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PELMORA_TUNNEL_INTERFACE"), m_interface);
        if (!busAddress.isEmpty()) environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
        cli.setProcessEnvironment(environment);
        cli.start(command.takeFirst(), command);
        if (!cli.waitForFinished(30000)) qFatal("pelmora-cli check did not end");
        const QByteArray output = cli.readAllStandardOutput();
        if (cli.exitCode() != 0)
            qWarning("exit %d: %s %s", cli.exitCode(), output.constData(),
                     cli.readAllStandardError().constData());
        return std::pair{cli.exitCode(), QJsonDocument::fromJson(output).object()};
    };
    const QString wired = m_lab->uplinkInterface(FieldLab::Wired);
    const QString echo = m_lab->echoAddress(false);
    const QStringList aside{"ip",  "route", "add", echo, "via", m_lab->lanResolver(FieldLab::Wired),
                            "dev", wired};
    const QStringList back{"ip", "route", "del", echo};
    auto h = service();
    connectWith(*h, config(true, false), false);

    const auto [guardedStatus, guarded] = check(0);
    QCOMPARE(guardedStatus, 0);
    const QJsonObject tunnel = guarded[QLatin1String("tunnel")].toObject();
    QCOMPARE(tunnel[QLatin1String("interface")].toString(), m_interface);
    QVERIFY(tunnel[QLatin1String("present")].toBool() && tunnel[QLatin1String("up")].toBool());
    QVERIFY(!guarded[QLatin1String("routes")].toArray().isEmpty());
    const QJsonArray servers = guarded[QLatin1String("dns")].toObject()[QLatin1String("servers")].toArray();
    QCOMPARE(servers.size(), 1);
    QCOMPARE(servers.first()[QLatin1String("address")].toString(), m_lab->exitResolver());
    QVERIFY(servers.first()[QLatin1String("insideTunnel")].toBool());
    QCOMPARE(guarded[QLatin1String("ipv6")].toObject()[QLatin1String("state")].toString(),
             QStringLiteral("blocked"));
    QCOMPARE(guarded[QLatin1String("leakGuard")].toObject()[QLatin1String("inPlace")], QJsonValue(true));
    QCOMPARE(guarded[QLatin1String("killSwitch")].toObject()[QLatin1String("inPlace")], QJsonValue(false));
    QCOMPARE(guarded[QLatin1String("leaks")].toArray(), QJsonArray());
    QVERIFY(!m_lab->echoAnswers(true));
    const auto [userStatus, asUser] = check(otherUid);
    QCOMPARE(userStatus, 0);
    QCOMPARE(asUser, guarded);
    // Without the service root reads nft itself, to the same result.
    const QString noBus = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus"));
    const auto [unservedStatus, unserved] = check(0, noBus);
    QCOMPARE(unservedStatus, 0);
    QCOMPARE(unserved, guarded);

    QCOMPARE(runCommand(aside), 0);
    const auto [routedStatus, routed] = check(otherUid);
    QCOMPARE(routedStatus, 0);
    QCOMPARE(routed[QLatin1String("leaks")].toArray(),
             (QJsonArray{
                 QJsonObject{{"name", "ipv4-route-outside-tunnel"}, {"address", echo}, {"device", wired}}}));
    m_lab->startCapture();
    QVERIFY(m_lab->echoAnswers(false));
    QVERIFY(!m_lab->takeLeaks().filter(echo).isEmpty());
    QCOMPARE(runCommand(back), 0);

    QCOMPARE(runCommand({"nft", "delete", "table", "inet", "pelmora_guard"}), 0);
    const auto [unguardedStatus, unguarded] = check(otherUid);
    QCOMPARE(unguardedStatus, 0);
    const QJsonArray leaks = unguarded[QLatin1String("leaks")].toArray();
    QCOMPARE(leaks.size(), 1);
    QCOMPARE(leaks.first()[QLatin1String("name")].toString(), QStringLiteral("ipv6-outside-tunnel"));
    QCOMPARE(leaks.first()[QLatin1String("device")].toString(), wired);
    QVERIFY(m_lab->echoAnswers(true));
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));

    // The kill switch asked for over an IPv4-only tunnel (it guards full tunnels only: the check
    // reads no table, the leak guard blocks IPv6), and a dual-stack tunnel without it.
    for (const auto& [ipv6, killSwitch, blocks, ipv6State] :
         {std::tuple{false, true, false, "blocked"}, std::tuple{true, false, false, "tunnel"}}) {
        h->clearStages();
        connectWith(*h, config(true, ipv6), killSwitch);
        const auto [status, found] = check(otherUid);
        QCOMPARE(status, 0);
        QCOMPARE(found[QLatin1String("killSwitch")].toObject()[QLatin1String("blocks")], QJsonValue(blocks));
        QCOMPARE(found[QLatin1String("ipv6")].toObject()[QLatin1String("state")].toString(),
                 QLatin1String(ipv6State));
        QVERIFY(found[QLatin1String("dns")]
                    .toObject()[QLatin1String("servers")]
                    .toArray()
                    .at(0)[QLatin1String("insideTunnel")]
                    .toBool());
        QCOMPARE(found[QLatin1String("leaks")].toArray(), QJsonArray());
        h->call(QStringLiteral("stop"), {});
        QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    }

    h->clearStages();
    connectWith(*h, config(true, true), true);
    QCOMPARE(runCommand(aside), 0);
    const auto [switchedStatus, switched] = check(otherUid);
    QCOMPARE(switchedStatus, 0);
    QCOMPARE(switched[QLatin1String("killSwitch")].toObject(),
             (QJsonObject{{"table", "inet pelmora"}, {"inPlace", true}, {"blocks", true}}));
    QCOMPARE(switched[QLatin1String("ipv6")].toObject()[QLatin1String("state")].toString(),
             QStringLiteral("tunnel"));
    QCOMPARE(switched[QLatin1String("leaks")].toArray(), QJsonArray());
    // The kill switch drops what the route sends aside: nothing for the echo host on the uplink.
    m_lab->startCapture();
    QVERIFY(!m_lab->echoAnswers(false));
    QCOMPARE(m_lab->takeLeaks().filter(echo), QStringList());
    // Its table opened by a rule that accepts everything, the route leaks again.
    QCOMPARE(runCommand({"nft", "add", "rule", "inet", "pelmora", "output", "accept"}), 0);
    const auto [openedStatus, opened] = check(otherUid);
    QCOMPARE(openedStatus, 0);
    QCOMPARE(opened[QLatin1String("killSwitch")].toObject()[QLatin1String("blocks")], QJsonValue(false));
    QCOMPARE(opened[QLatin1String("leaks")].toArray(), routed[QLatin1String("leaks")].toArray());
    // What goes out leaves on the uplink (the input chain still drops the answer).
    m_lab->startCapture();
    m_lab->echoAnswers(false);
    QVERIFY(!m_lab->takeLeaks().filter(echo).isEmpty());
    QCOMPARE(runCommand(back), 0);
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
}

void FieldLabTest::hundredStateChangesLeakNothing() {
    enum class Step { Connect, Switch, Drop, Recover, Roam, Disconnect, ToggleKillSwitch };
    const QList<std::pair<Step, const char*>> round{{Step::Connect, "connect"},
                                                    {Step::Switch, "switch to Wi-Fi"},
                                                    {Step::Drop, "exit drops"},
                                                    {Step::Recover, "exit back"},
                                                    {Step::Roam, "roam back to wired"},
                                                    {Step::Disconnect, "disconnect"},
                                                    {Step::ToggleKillSwitch, "kill switch on/off"}};
    // The service's own timings: a short drop stays "reconnect" with the tunnel in place.
    auto h = std::make_unique<ServiceProcess>(runDir(), m_interface, QStringList{});
    QVERIFY(h->reported(QStringLiteral("disconnected"), 5000));
    const QString full = config(true, true);
    bool killSwitch = false;
    bool connected = false;
    int changes = 0;
    int guardedChanges = 0;
    qsizetype guardedPackets = 0;
    QStringList leaks;
    m_lab->startCapture();
    while (changes < 100) {
        for (const auto& [step, name] : round) {
            // Guarded from before the change until after it: the tunnel is up, or the kill switch
            // stands for a wanted one.
            const bool guardedBefore = connected;
            m_lab->takeLeaks();
            m_lab->startCapture();
            switch (step) {
            case Step::Connect:
                connectWith(*h, full, killSwitch);
                connected = true;
                break;
            case Step::Switch:
                m_lab->unplug(FieldLab::Wired);
                m_lab->preferUplink(FieldLab::WiFi);
                break;
            case Step::Drop:
                m_net.setExitReachable(false);
                break;
            case Step::Recover:
                m_net.setExitReachable(true);
                break;
            case Step::Roam:
                m_lab->plugIn(FieldLab::Wired);
                m_lab->preferUplink(FieldLab::Wired);
                break;
            case Step::Disconnect:
                h->call(QStringLiteral("stop"), {});
                QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
                connected = false;
                break;
            case Step::ToggleKillSwitch:
                killSwitch = !killSwitch;
                h->call(QStringLiteral("initialize"), {{QStringLiteral("killSwitch"), killSwitch},
                                                       {QStringLiteral("tunnelWanted"), false}});
                break;
            }
            if (QTest::currentTestFailed()) return;
            m_lab->probe();
            ++changes;
            const QStringList found = m_lab->takeLeaks();
            if (guardedBefore && connected) {
                ++guardedChanges;
                guardedPackets += m_lab->packetsSeen();
                for (const QString& leak : found)
                    leaks << QStringLiteral("%1 (change %2): %3")
                                 .arg(QLatin1String(name))
                                 .arg(changes)
                                 .arg(leak);
            }
        }
    }
    qInfo(
        "leak counter: %d state changes, %d of them guarded, %lld packets on the uplinks during those, %lld "
        "leaks",
        changes, guardedChanges, qlonglong(guardedPackets), qlonglong(leaks.size()));
    // Each leak by change and packet, so a failure says which transition let what out.
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
    // The probes can leak: after the last disconnect they leave in clear.
    m_lab->probe();
    QVERIFY(!m_lab->takeLeaks().isEmpty());
}

void FieldLabTest::connectQuietly(ServiceProcess& service, bool killSwitch) const {
    // Without IPv6 (whose multicast chatter on the tunnel's link would go to the exit) and, once
    // connected, without a keepalive, the client sends nothing while idle: only the service's nudge
    // can tell the exit where it is.
    connectWith(service, config(true, false), killSwitch);
    QByteArray peer;
    QCOMPARE(runCommand({"wg", "show", m_interface, "peers"}, &peer), 0);
    QCOMPARE(runCommand(
                 {"wg", "set", m_interface, "peer", QString::fromLatin1(peer), "persistent-keepalive", "0"}),
             0);
}

bool FieldLabTest::exitSees(const QString& address, int timeoutMs) const {
    const QString exitNs = m_net.exitNs;
    const QString exitInterface = m_net.exitInterface;
    return QTest::qWaitFor(
        [&] {
            QByteArray endpoints;
            runCommand({"ip", "netns", "exec", exitNs, "wg", "show", exitInterface, "endpoints"}, &endpoints);
            return endpoints.contains((address + QLatin1Char(':')).toLatin1());
        },
        timeoutMs);
}

void FieldLabTest::resumeHeals() {
    QDBusConnection logind = PrivateSystemBus::shared().connect(QStringLiteral("logind-stand-in"));
    QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    const auto prepareForSleep = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        QVERIFY(logind.send(signal));
    };
    auto h = service(steadyTimings);
    connectQuietly(*h, true);
    // One echo, answered before the sleep: no connection is left that would send again by itself.
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "2", m_lab->echoAddress(false)}), 0);
    QVERIFY(exitSees(QStringLiteral("192.168.10.2"), 1));
    h->clearStages();
    prepareForSleep(true);
    // Asleep for longer than WireGuard's own timers (a keepalive 10 s after the last data), which
    // would tell the exit by themselves; then the way has lost its state: the exit sends to where
    // nobody is.
    QTest::qWait(11000);
    QByteArray client;
    QCOMPARE(runCommand({"ip", "netns", "exec", m_net.exitNs, "wg", "show", m_net.exitInterface, "peers"},
                        &client),
             0);
    QCOMPARE(runCommand({"ip", "netns", "exec", m_net.exitNs, "wg", "set", m_net.exitInterface, "peer",
                         QString::fromLatin1(client), "endpoint", "192.0.2.99:9"}),
             0);
    QVERIFY(exitSees(QStringLiteral("192.0.2.99"), 1));
    prepareForSleep(false);
    QElapsedTimer clock;
    clock.start();
    // Before WireGuard's own timers would, the exit knows the client again.
    QVERIFY(exitSees(QStringLiteral("192.168.10.2"), 8000));
    qInfo("the exit knows the client again %lld ms after the resume", qlonglong(clock.elapsed()));
    QVERIFY(m_lab->echoAnswers(false));
    QVERIFY2(!h->stages().contains(QStringLiteral("no_connection")), qPrintable(h->stages().join(' ')));
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
    logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
    QDBusConnection::disconnectFromBus(logind.name());
}

bool FieldLabTest::exitHandshaked() const {
    QByteArray handshakes;
    runCommand({"ip", "netns", "exec", m_net.exitNs, "wg", "show", m_net.exitInterface, "latest-handshakes"},
               &handshakes);
    for (const QByteArray& line : handshakes.split('\n'))
        if (const QList<QByteArray> fields = line.split('\t');
            fields.size() == 2 && fields.at(1).toLongLong() > 0)
            return true;
    return false;
}

void FieldLabTest::exitRestartHandshakesAgain() {
    auto h = service(steadyTimings);
    connectWith(*h, config(true, false), true);
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "2", m_lab->echoAddress(false)}), 0);
    m_net.restartExit();
    QVERIFY(!exitHandshaked());
    h->clearStages();
    QElapsedTimer clock;
    clock.start();
    // Traffic goes on as before, and nobody touches the tunnel: a new handshake comes before
    // WireGuard's own timers (15 s of sending without an answer) would start one.
    QVERIFY(QTest::qWaitFor(
        [&] {
            runCommand({"ping", "-c", "1", "-W", "1", m_lab->echoAddress(false)});
            return exitHandshaked();
        },
        10000));
    qInfo("a new handshake with the restarted exit %lld ms after its restart", qlonglong(clock.elapsed()));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return runCommand({"ping", "-c", "1", "-W", "1", m_lab->echoAddress(false)}) == 0;
        },
        5000));
    QVERIFY2(!h->stages().contains(QStringLiteral("no_connection")), qPrintable(h->stages().join(' ')));
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
}

void FieldLabTest::deadExitReconnects_data() {
    QTest::addColumn<bool>("killSwitch");
    QTest::newRow("kill switch off") << false;
    QTest::newRow("kill switch on") << true;
}

void FieldLabTest::deadExitReconnects() {
    QFETCH(bool, killSwitch);
    auto h = service();
    connectWith(*h, config(true, true), killSwitch);
    m_lab->startCapture();
    m_net.setExitReachable(false);
    // The drop is reported once the handshake is stale and the exit leaves the service's probe
    // unanswered, with the tunnel still there for the tries.
    QVERIFY2(h->reaches(QStringLiteral("no_connection"), 20000), qPrintable(h->stages().join(' ')));
    QVERIFY(QFileInfo::exists(QStringLiteral("/sys/class/net/") + m_interface));
    h->clearStages();
    const qsizetype logged = h->log().size();
    QVERIFY2(h->reported(QStringLiteral("reconnect"), 5000), qPrintable(h->stages().join(' ')));
    // Gone for a while: the tries wait longer each time (1, 2, 4 s), and none of them reads as a
    // handshake.
    QTest::qWait(8000);
    m_lab->probe();
    if (killSwitch) QCOMPARE(m_lab->takeLeaks(), QStringList());
    QVERIFY2(!h->stages().contains(QStringLiteral("connected")), qPrintable(h->stages().join(' ')));
    const qsizetype tries = h->log().mid(logged).count(QStringLiteral("reconnect try"));
    QVERIFY2(tries >= 2 && tries <= 4, qPrintable(h->log().mid(logged)));
    // Back: a try finds it, without anyone starting the tunnel again.
    m_net.setExitReachable(true);
    QVERIFY2(h->reaches(QStringLiteral("connected"), 15000), qPrintable(h->stages().join(' ')));
    QVERIFY(m_lab->echoAnswers(false));
    QCOMPARE(FieldLab::resolve(), m_lab->exitAnswer());
    if (killSwitch) QCOMPARE(m_lab->takeLeaks(), QStringList());
    qInfo("leak counter: %lld packets on the uplinks while the exit was gone and back",
          qlonglong(m_lab->packetsSeen()));
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
}

void FieldLabTest::networkChangeHeals_data() {
    QTest::addColumn<bool>("killSwitch");
    QTest::newRow("kill switch off") << false;
    QTest::newRow("kill switch on") << true;
}

void FieldLabTest::networkChangeHeals() {
    QFETCH(bool, killSwitch);
    auto h = service(steadyTimings);
    connectQuietly(*h, killSwitch);
    QVERIFY(m_lab->echoAnswers(false));
    h->clearStages();
    m_lab->startCapture();
    // The laptop leaves its desk: the cable out, Wi-Fi (another address, another router) instead.
    m_lab->unplug(FieldLab::Wired);
    m_lab->preferUplink(FieldLab::WiFi);
    QElapsedTimer clock;
    clock.start();
    // Nobody touches the tunnel; the exit learns the new address from the client by itself, before
    // WireGuard's own timers (10 s of silence after data, then a new handshake) would tell it.
    QVERIFY(exitSees(QStringLiteral("192.168.20.2"), 8000));
    qInfo("the exit has the new address %lld ms after the switch", qlonglong(clock.elapsed()));
    QVERIFY(m_lab->echoAnswers(false));
    QCOMPARE(FieldLab::resolve(), m_lab->exitAnswer());
    QVERIFY2(!h->stages().contains(QStringLiteral("no_connection")), qPrintable(h->stages().join(' ')));
    QCOMPARE(m_lab->takeLeaks(), QStringList());
    qInfo("leak counter: %lld packets on the uplinks through the switch, 0 leaks",
          qlonglong(m_lab->packetsSeen()));
    h->call(QStringLiteral("stop"), {});
    QVERIFY(h->reaches(QStringLiteral("disconnected"), 15000));
}

void FieldLabTest::cleanup() {
    m_lab->plugIn(FieldLab::Wired);
    runCommand({"ip", "link", "delete", m_interface});
    for (const char* table : {"pelmora", "pelmora_guard"})
        runCommand({"nft", "delete", "table", "inet", table});
    writeAll(QString::fromLatin1(resolvConf), lanResolvConf);
    QDir(runDir()).removeRecursively();
    m_net.setExitReachable(true);
    m_lab->preferUplink(FieldLab::Wired);
}

void FieldLabTest::cleanupTestCase() {
    m_lab.reset();
}

int main(int argc, char** argv) {
    if (E2eNetwork::insideClientNamespace()) {
        // The LAN's resolv.conf over the machine's, which stays untouched.
        if (!E2eNetwork::ownResolvConf(lanResolvConf)) {
            qCritical("cannot give the test a resolv.conf of its own");
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty() &&
        FieldLab::unavailableReason().isEmpty()) {
        const QByteArray resolver = readAll(QString::fromLatin1(resolvConf));
        const int result = E2eNetwork::runInClientNamespace(app.arguments().mid(1), 400000);
        FieldLab::removeNamespaces(QString::number(QCoreApplication::applicationPid() % 100000));
        if (readAll(QString::fromLatin1(resolvConf)) != resolver) {
            qCritical("the machine's own resolv.conf changed");
            return 1;
        }
        return result;
    }
    FieldLabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_field_lab.moc"
