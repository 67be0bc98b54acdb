// The real tunnel end to end: exit peer and client in their own network namespaces, the
// devserver handing out configurations for that peer, the plug-in with the tunnel service.
#include "backend/brain.h"
#include "dev_server.h"
#include "e2e_network.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "service_process.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "tunnel_paths.h"
#include "vpn/brain_vpn.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A Qt message handler is a plain function without a context pointer, so the log has to be kept
// outside the test class.
QStringList capturedLog;
// Also tells cleanupTestCase() whether initTestCase() got as far as installing the handler; it
// stays null when the run is skipped.
QtMessageHandler previousHandler = nullptr;

// Keeps the message and passes it on, so the test's normal output is not lost.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    capturedLog << message;
    previousHandler(type, context, message);
}

// Takes everything up to the next white space, including the "=" that ends a base64 key. Without a
// PrivateKey line the result is empty, which callers have to check.
QString privateKeyOf(const QString& config) {
    static const QRegularExpression line(QStringLiteral("PrivateKey\\s*=\\s*(\\S+)"));
    return line.match(config).captured(1);
}

// The connecting process of the "left up by an earlier process" case: it signs in, connects
// and exits with the tunnel up.
int connectAndExit() {
    // These variables are set by leftUpTunnelIsAdoptedAndStopped(), which runs this same binary as
    // a second process.
    AppSettings::instance().setBackendOverride(qEnvironmentVariable("PELMORA_E2E_BACKEND"));
    AppSettings::instance().setAnonKeyOverride(qEnvironmentVariable("PELMORA_E2E_ANON_KEY"));
    WireguardPlugin::install();
    // Exit code 0 needs both: the coroutine ran to its end, and the backend reported "connected"
    // within 20 seconds. There is deliberately no disconnect, as the tunnel has to outlive this
    // process.
    return test_support::waitTask([]() -> QCoro::Task<int> {
               co_await Brain::instance().initialize();
               co_await Brain::instance().signIn(qEnvironmentVariable("PELMORA_E2E_EMAIL"),
                                                 qEnvironmentVariable("PELMORA_E2E_PASSWORD"));
               co_await VpnService::instance().initialize();
               const VpnConfig config = co_await getVpnConfig(Brain::instance(), QStringLiteral("DE"));
               co_await VpnService::instance().connect(config.endpoint, config.wgQuickConfig,
                                                       QStringLiteral("DE"));
               co_return 0;
           }()) == 0 &&
                   QTest::qWaitFor(
                       [] { return WireguardPlugin::backend().stage() == QLatin1String("connected"); }, 20000)
               ? 0
               : 1;
}

} // namespace

// The tests share the Brain, VpnService and plug-in singletons and one service, and Qt Test runs
// them in the order declared here. Each has to leave the tunnel down for the next.
class TunnelE2eTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void leftUpTunnelIsAdoptedAndStopped();
    void connectPingDisconnect();
    void unreachablePeerEndsInNoConnection();
    void cleanupTestCase();

private:
    bool waitForStage(VpnStage stage, int timeoutMs);
    QString configPath() const;
    // A failing QVERIFY returns from this helper alone and not from the test calling it, so the
    // tests call it as their last step.
    void expectTunnelGone();

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    std::unique_ptr<devserver::DevServer> m_server;
    // Private keys used during the run; cleanupTestCase() searches the captured log for them.
    QStringList m_secrets;
    VpnStage m_lastStage = VpnStage::disconnected;
    std::unique_ptr<ServiceProcess> m_service;
};

void TunnelE2eTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    // Installed before the backend, the service or a configuration exists, so that whatever is
    // logged about them is captured.
    previousHandler = qInstallMessageHandler(captureMessage);
    m_net = E2eNetwork::fromEnvironment();
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_TUNNEL_BACKEND", "linux");
    qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath("run").toUtf8());
    // The prefix and up to five digits of the process id make at most nine characters, within the
    // 15 that Linux allows for an interface name. The process started by
    // leftUpTunnelIsAdoptedAndStopped() inherits the variable and so works on the same interface.
    qputenv("PELMORA_TUNNEL_INTERFACE",
            ("pelc" + QByteArray::number(QCoreApplication::applicationPid() % 100000)));
    AppIdentity::apply();
    m_service = std::make_unique<ServiceProcess>(TunnelPaths::linuxRuntimeDir(), TunnelPaths::interfaceName(),
                                                 QStringList());

    devserver::DevServerConfig config;
    config.port = 0;
    config.dataDir = m_dir.filePath("devserver");
    config.exitInterface = m_net.exitInterface;
    config.exitNetns = m_net.exitNs;
    config.exitEndpoint = m_net.exitEndpoint;
    config.exitPublicKey = m_net.exitPublicKey;
    config.addressPool = m_net.addressPool;
    m_server = std::make_unique<devserver::DevServer>(config);
    m_server->start();
    // The overrides come after start() because the port was left at 0 in the configuration.
    AppSettings::instance().setBackendOverride(m_server->baseUrl());
    AppSettings::instance().setAnonKeyOverride(m_server->anonKey());

    WireguardPlugin::install();
    // Shows that PELMORA_TUNNEL_BACKEND took effect, so that the tests below run against the real
    // backend.
    QCOMPARE(WireguardPlugin::backend().name(), QStringLiteral("linux"));
    // The lambda is a temporary and its coroutine reads the captured this. That works because
    // waitTask() does not return before the coroutine is done.
    test_support::waitTask([this]() -> QCoro::Task<> {
        co_await Brain::instance().initialize();
        co_await Brain::instance().signIn(m_server->demoEmail(), m_server->demoPassword());
        co_await VpnService::instance().initialize();
    }());
    connect(&VpnService::instance(), &VpnService::stages, this,
            [this](VpnStage stage) { m_lastStage = stage; });
}

// Compares the latest stage reported by the signal, which arrives while qWaitFor() runs the event
// loop. It answers at once when that stage already matches.
bool TunnelE2eTest::waitForStage(VpnStage stage, int timeoutMs) {
    return QTest::qWaitFor([&] { return m_lastStage == stage; }, timeoutMs);
}

QString TunnelE2eTest::configPath() const {
    return TunnelPaths::configPath(TunnelPaths::linuxRuntimeDir(), TunnelPaths::interfaceName());
}

void TunnelE2eTest::expectTunnelGone() {
    QVERIFY(!TunnelPaths::interfacePresent(TunnelPaths::interfaceName()));
    QVERIFY(!QFileInfo::exists(configPath()));
    QVERIFY(!QFileInfo::exists(
        TunnelPaths::recordPath(TunnelPaths::linuxRuntimeDir(), TunnelPaths::interfaceName())));
}

void TunnelE2eTest::leftUpTunnelIsAdoptedAndStopped() {
    // Runs first: another client brings the tunnel up and ends, this one takes it over.
    QProcess earlier;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends main() of the second process into connectAndExit() instead of the tests.
    env.insert("PELMORA_E2E_ROLE", "connect");
    env.insert("PELMORA_E2E_BACKEND", m_server->baseUrl());
    env.insert("PELMORA_E2E_ANON_KEY", m_server->anonKey());
    env.insert("PELMORA_E2E_EMAIL", m_server->demoEmail());
    env.insert("PELMORA_E2E_PASSWORD", m_server->demoPassword());
    earlier.setProcessEnvironment(env);
    earlier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Being a child, it runs in the same network namespace, with the runtime folder and interface
    // set in initTestCase().
    earlier.start(QCoreApplication::applicationFilePath(), {});
    // This process serves the earlier one's backend calls meanwhile.
    QVERIFY(QTest::qWaitFor([&] { return earlier.state() == QProcess::NotRunning; }, 40000));
    QCOMPARE(earlier.exitCode(), 0);

    // The process that connected is gone by now, so the interface is held up by the service alone.
    QVERIFY(TunnelPaths::interfacePresent(TunnelPaths::interfaceName()));
    // This process has not connected anything itself; the stage has to come from the tunnel it
    // found.
    QCOMPARE(test_support::waitTask(VpnService::instance().currentStage()), VpnStage::connected);
    const auto record = WireguardPlugin::backend().record();
    QVERIFY(record);
    // "DE" was given by the ended process, so it can be known here just from what was recorded
    // about the tunnel.
    QCOMPARE(record->location, QStringLiteral("DE"));
    QVERIFY(record->connectedAt);

    test_support::waitTask(VpnService::instance().disconnect());
    QVERIFY(waitForStage(VpnStage::disconnected, 10000));
    expectTunnelGone();
}

void TunnelE2eTest::connectPingDisconnect() {
    const VpnConfig config = test_support::waitTask(getVpnConfig(Brain::instance(), QStringLiteral("GB")));
    m_secrets << privateKeyOf(config.wgQuickConfig);
    // An empty key would be found in every log line and make the check in cleanupTestCase() fail
    // for no reason.
    QVERIFY(!m_secrets.last().isEmpty());
    // initTestCase() sets no allowedIps, so the configuration must not claim all traffic, and the
    // ping below goes to the exit's address inside the tunnel.
    QVERIFY(!config.wgQuickConfig.contains(QStringLiteral("0.0.0.0/0")));
    QVERIFY(!config.wgQuickConfig.contains(QStringLiteral("DNS")));

    QElapsedTimer clock;
    clock.start();
    test_support::waitTask(
        VpnService::instance().connect(config.endpoint, config.wgQuickConfig, QStringLiteral("GB")));
    QVERIFY(waitForStage(VpnStage::connected, 20000));
    qInfo("connect to connected: %lld ms", clock.elapsed());
    // The file holds the private key. The mask keeps the read bits of group and others, which must
    // both be off: mode 0600 passes, 0640 does not.
    QCOMPARE(QFileInfo(configPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(WireguardPlugin::backend().record()->location, QStringLiteral("GB"));

    // "connected" is a report; an echo answered from the far end shows that packets pass in both
    // directions.
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);

    test_support::waitTask(VpnService::instance().disconnect());
    QVERIFY(waitForStage(VpnStage::disconnected, 10000));
    expectTunnelGone();
}

void TunnelE2eTest::unreachablePeerEndsInNoConnection() {
    QByteArray privateKey;
    QCOMPARE(runCommand({"wg", "genkey"}, &privateKey), 0);
    m_secrets << QString::fromLatin1(privateKey);
    const QString endpoint = m_net.exitEndpoint.section(':', 0, 0) + QStringLiteral(":51999");
    // The keepalive makes WireGuard start a handshake without waiting for traffic, so the missing
    // answer shows by itself.
    const QString config = QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = 10.233.0.2/32\n\n[Peer]\n"
                                          "PublicKey = %2\nEndpoint = %3\nAllowedIPs = 10.233.0.0/24\n"
                                          "PersistentKeepalive = 25\n")
                               .arg(QString::fromLatin1(privateKey), m_net.exitPublicKey, endpoint);
    test_support::waitTask(VpnService::instance().connect(endpoint, config, QStringLiteral("FR")));
    // Awaited in this order to show that an attempt was made before it was given up. The failed
    // start must then leave no interface, configuration or record behind.
    QVERIFY(waitForStage(VpnStage::connecting, 5000));
    QVERIFY(waitForStage(VpnStage::noConnection, 25000));
    expectTunnelGone();
}

void TunnelE2eTest::cleanupTestCase() {
    if (!previousHandler) return;
    // Restored before the search, so that the log no longer grows while it is being read.
    qInstallMessageHandler(previousHandler);
    // An empty log would let the search below pass without having looked at anything.
    QVERIFY(capturedLog.size() > 0);
    // The failure text names neither the key nor the line, since printing them would spread the
    // secret further.
    for (const QString& secret : std::as_const(m_secrets))
        for (const QString& line : std::as_const(capturedLog))
            QVERIFY2(!line.contains(secret), "a private key was logged");
}

int main(int argc, char** argv) {
    // Checked ahead of everything else: the second process is already inside the namespace and
    // would otherwise run the tests itself. Each branch creates its own QCoreApplication, as a
    // process may have just one at a time.
    if (qEnvironmentVariable("PELMORA_E2E_ROLE") == QLatin1String("connect")) {
        QCoreApplication app(argc, argv);
        AppIdentity::apply();
        return connectAndExit();
    }
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty()) {
        QCoreApplication app(argc, argv);
        return E2eNetwork::runInClientNamespace(app.arguments().mid(1), 130000);
    }
    QCoreApplication app(argc, argv);
    TunnelE2eTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tunnel_e2e.moc"
