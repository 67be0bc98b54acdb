// The app through a dead exit, against the real tunnel service: the home's connection and look
// (status pill, hero, connect card), the status icon and the desktop notices, with a fake status
// area and notification service on the session bus and the xcb platform. The exit goes away: one
// drop notice however many tries follow, and the tries read as coming back (blocked, with the kill
// switch on). The exit back: the protected texts and one "again" notice in the drop's place. Kept
// away past the limit: given up, not connected; a connect made in the window in front then takes
// the drop notice away, and the next drop is told again.
#include "backend/brain.h"
#include "build_config.h"
#include "desktop/autostart_entry.h"
#include "desktop/desktop_settings.h"
#include "desktop_presence.h"
#include "dev_server.h"
#include "e2e_network.h"
#include "home/home_look.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "platform/linux/freedesktop_notifications.h"
#include "platform/linux/status_icon.h"
#include "platform/preferences_file.h"
#include "platform/settings_store.h"
#include "service_process.h"
#include "support/qml_fixture.h"
#include "support/wait_task.h"
#include "tunnel_paths.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int waitMs = 30000;
// A handshake is stale soon enough for a quick drop, and long after the exit came back for the
// checks made then; the tries (after 1, 2 and 4 s) run out before the fourth.
const QStringList timings{"--stale-handshake", "8", "--reconnect-limit", "12"};

const QString protectedGb = QStringLiteral("Protected · United Kingdom");
const QString lost = QStringLiteral("VPN connection lost");
const QString up = QStringLiteral("You're protected");
const QString again = QStringLiteral("You're protected again");

bool tablePresent() {
    return runCommand({"nft", "list", "table", "inet", "pelmora"}) == 0;
}

// What the window and the status icon read; "%1" in the card stands for the connected time.
struct Texts {
    QString pill;
    QString hero;
    QString card;
};

} // namespace

class DropAppE2eTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    QString m_interface;
    std::unique_ptr<devserver::DevServer> m_server;
    std::unique_ptr<ServiceProcess> m_service;
    QProcess m_fake;
    std::unique_ptr<QDBusInterface> m_desktop;
    std::unique_ptr<VpnConnection> m_connection;
    std::unique_ptr<ThreatProtectionSetting> m_threat;
    std::unique_ptr<DwmSummaryState> m_darkWeb;
    std::unique_ptr<HomeLook> m_look;
    std::unique_ptr<DesktopSettings> m_settings;
    std::unique_ptr<DesktopPresence> m_presence;
    QQuickWindow m_window;
    // Every stage the home's connection took, in order.
    QList<VpnStage> m_seen;

    QJsonObject snapshot() {
        const QDBusReply<QString> reply = m_desktop->call(QStringLiteral("Snapshot"));
        return QJsonDocument::fromJson(reply.value().toUtf8()).object();
    }

    QString toolTip() { return snapshot()[QStringLiteral("toolTip")][QStringLiteral("title")].toString(); }

    QJsonArray notices() { return snapshot().value(QStringLiteral("notifications")).toArray(); }

    QStringList summaries() {
        QStringList list;
        for (const QJsonValue& value : notices())
            list << value.toObject().value(QStringLiteral("summary")).toString();
        return list;
    }

    Texts shown() const { return {m_look->pillText(), m_look->heroTitle(), m_look->cardStateText()}; }

    qsizetype triesSince(qsizetype logged) const {
        return m_service->log().mid(logged).count(QStringLiteral("reconnect try"));
    }

    // Waits until the pill, the hero, the card and the status icon read these texts.
    bool reads(const Texts& texts) {
        const bool window = QTest::qWaitFor(
            [&] {
                const Texts now = shown();
                const QString card =
                    QString(texts.card).replace(QStringLiteral("%1"), m_connection->elapsedText());
                return now.pill == texts.pill && now.hero == texts.hero && now.card == card;
            },
            waitMs);
        if (!window) qWarning() << "the window reads" << shown().pill << shown().hero << shown().card;
        const bool icon = QTest::qWaitFor([&] { return toolTip() == texts.pill; }, waitMs);
        if (!icon) qWarning() << "the status icon reads" << toolTip();
        return window && icon;
    }

    // Connects from the home (the devserver's full tunnel to the exit) and waits for the tunnel.
    bool connectHere() {
        m_connection->toggle();
        return QTest::qWaitFor([&] { return m_connection->stage() == VpnStage::connected; }, waitMs);
    }

private slots:
    void initTestCase();
    void exitGone_data();
    void exitGone();
    void cleanup();
    void cleanupTestCase();
};

void DropAppE2eTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a session bus and a display (run through CTest)");
    m_net = E2eNetwork::fromEnvironment();
    m_interface = QStringLiteral("peld") + m_net.clientNs.section('-', -1);
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("home/config").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_TUNNEL_BACKEND", "linux");
    qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath("run").toUtf8());
    qputenv("PELMORA_TUNNEL_INTERFACE", m_interface.toUtf8());
    AppIdentity::apply();

    devserver::DevServerConfig config;
    config.port = 0;
    config.dataDir = m_dir.filePath("devserver");
    config.exitInterface = m_net.exitInterface;
    config.exitNetns = m_net.exitNs;
    config.exitEndpoint = m_net.exitEndpoint;
    config.exitPublicKey = m_net.exitPublicKey;
    config.addressPool = m_net.addressPool;
    // All traffic, so that the kill switch guards the tunnel.
    config.allowedIps = QStringLiteral("0.0.0.0/0,::/0");
    m_server = std::make_unique<devserver::DevServer>(config);
    m_server->start();
    AppSettings::instance().setBackendOverride(m_server->baseUrl());
    AppSettings::instance().setAnonKeyOverride(m_server->anonKey());

    m_service = std::make_unique<ServiceProcess>(m_dir.filePath("run"), m_interface, timings);
    QVERIFY2(m_service->reported(QStringLiteral("disconnected"), 5000), "the service reported no stage");

    m_fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_fake.start(QStringLiteral(PELMORA_BINARY_DIR "/tests/desktop/pelmora-fake-desktop"), {});
    QVERIFY2(m_fake.waitForReadyRead(waitMs) && m_fake.readLine().trimmed() == "ready",
             "the fake desktop did not start");
    m_desktop = std::make_unique<QDBusInterface>(QStringLiteral("com.brantlow.test.FakeDesktop"),
                                                 QStringLiteral("/fake"),
                                                 QStringLiteral("com.brantlow.test.FakeDesktop"));
    QVERIFY2(StatusIcon::isAvailable(), "the fake status area is not seen");

    WireguardPlugin::install();
    test_support::waitTask([](devserver::DevServer* server) -> QCoro::Task<> {
        co_await Brain::instance().initialize();
        co_await Brain::instance().signIn(server->demoEmail(), server->demoPassword());
        co_await SettingsStore::instance().load();
    }(m_server.get()));
    m_connection = std::make_unique<VpnConnection>();
    connect(m_connection.get(), &VpnConnection::stageChanged, this,
            [this] { m_seen << m_connection->stage(); });
    m_connection->open();
    QTRY_VERIFY_WITH_TIMEOUT(VpnService::instance().isInitialized(), waitMs);
    m_threat = std::make_unique<ThreatProtectionSetting>();
    m_darkWeb = std::make_unique<DwmSummaryState>();
    m_look = std::make_unique<HomeLook>(*m_connection, *m_threat, *m_darkWeb);
    m_window.setTitle(QStringLiteral("Pelmora VPN drop test window"));
    m_window.resize(400, 300);
}

void DropAppE2eTest::exitGone_data() {
    QTest::addColumn<bool>("killSwitch");
    QTest::addColumn<bool>("comesBack");
    // While the tries run, and once they are given up.
    QTest::addColumn<QString>("reconnecting");
    QTest::addColumn<QString>("givenUp");
    QTest::addColumn<QString>("dropBody");
    const QString connecting = QStringLiteral("Connecting…");
    const QString unprotected = QStringLiteral("Unprotected");
    const QString blockedComingBack = QStringLiteral("Blocked — reconnecting…");
    const QString blockedDown = QStringLiteral("Blocked — not connected");
    const QString open =
        QStringLiteral("The connection to United Kingdom dropped. Your traffic is not protected.");
    const QString held = QStringLiteral("The connection to United Kingdom dropped. The kill switch blocks "
                                        "your traffic until the VPN is back.");
    for (const bool comesBack : {true, false}) {
        const QByteArray how = comesBack ? "exit back" : "given up";
        QTest::newRow(how + ", kill switch off") << false << comesBack << connecting << unprotected << open;
        QTest::newRow(how + ", kill switch on")
            << true << comesBack << blockedComingBack << blockedDown << held;
    }
}

void DropAppE2eTest::exitGone() {
    QFETCH(bool, killSwitch);
    QFETCH(bool, comesBack);
    QFETCH(QString, reconnecting);
    QFETCH(QString, givenUp);
    QFETCH(QString, dropBody);
    test_support::waitTask(VpnService::instance().setKillSwitch(killSwitch));
    m_settings =
        std::make_unique<DesktopSettings>(PreferencesFile(m_dir.filePath(QStringLiteral("desktop.ini"))),
                                          AutostartEntry(m_dir.filePath(QStringLiteral("autostart"))));
    m_settings->setNotificationsEnabled(true);
    m_desktop->call(QStringLiteral("ClearNotifications"));
    m_presence = std::make_unique<DesktopPresence>(*qApp, *m_settings,
                                                   std::make_unique<FreedesktopNotifications>(), true);
    m_presence->setWindow(&m_window);

    QVERIFY(connectHere());
    const Texts protectedTexts{protectedGb, QStringLiteral("You're protected"),
                               QStringLiteral("Protected · %1")};
    QVERIFY(QTest::qWaitFor([&] { return toolTip() == protectedGb; }, waitMs));
    QTRY_COMPARE_WITH_TIMEOUT(summaries(), QStringList{up}, waitMs);
    QCOMPARE(tablePresent(), killSwitch);

    // The exit goes away: the drop once the handshake is stale, then the tries.
    m_seen.clear();
    const qsizetype logged = m_service->log().size();
    m_net.setExitReachable(false);
    QVERIFY2(QTest::qWaitFor([&] { return m_connection->stage() == VpnStage::reconnect; }, waitMs),
             qPrintable(VpnStages::code(m_connection->stage())));
    QCOMPARE(m_seen.first(), VpnStage::noConnection);
    QVERIFY(reads({reconnecting, QStringLiteral("Connecting…"),
                   killSwitch ? reconnecting : QStringLiteral("Connecting…")}));
    QVERIFY2(QTest::qWaitFor([&] { return triesSince(logged) >= 2; }, waitMs), qPrintable(m_service->log()));
    // However many tries: one drop notice, with the Reconnect action and the body for the switch.
    QCOMPARE(summaries(), (QStringList{up, lost}));
    const QJsonObject drop = notices().last().toObject();
    QCOMPARE(drop[QStringLiteral("body")].toString(), dropBody);
    QVERIFY(drop[QStringLiteral("actions")].toArray().contains(QStringLiteral("reconnect")));
    QCOMPARE(tablePresent(), killSwitch);

    if (comesBack) {
        m_net.setExitReachable(true);
        QVERIFY2(QTest::qWaitFor([&] { return m_connection->stage() == VpnStage::connected; }, waitMs),
                 qPrintable(m_service->log().mid(logged)));
        QVERIFY(reads(protectedTexts));
        QCOMPARE(m_connection->blockedText(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(summaries(), (QStringList{up, lost, again}), waitMs);
        // In the drop's place, so no drop notice is left on the desktop.
        QCOMPARE(notices().last().toObject()[QStringLiteral("id")], drop[QStringLiteral("id")]);
        QCOMPARE(m_seen, (QList<VpnStage>{VpnStage::noConnection, VpnStage::reconnect, VpnStage::connected}));
        return;
    }

    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return !m_seen.isEmpty() && m_seen.last() == VpnStage::noConnection &&
                            m_seen.contains(VpnStage::reconnect);
                 },
                 waitMs),
             qPrintable(m_service->log().mid(logged)));
    QVERIFY(reads(
        {givenUp, QStringLiteral("Connect to VPN"), killSwitch ? givenUp : QStringLiteral("Not secured")}));
    QVERIFY(!TunnelPaths::interfacePresent(m_interface));
    QCOMPARE(tablePresent(), killSwitch);
    QCOMPARE(summaries(), (QStringList{up, lost}));

    // The exit is back and the user connects in the window in front: the drop notice goes, and no
    // notice comes for what the user sees happen.
    m_net.setExitReachable(true);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window, testing::windowWaitMs));
    m_window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&m_window, testing::windowWaitMs));
    QVERIFY(connectHere());
    QVERIFY(reads(protectedTexts));
    QTRY_COMPARE_WITH_TIMEOUT(snapshot()[QStringLiteral("closed")].toArray(),
                              QJsonArray{drop[QStringLiteral("id")]}, waitMs);
    QCOMPARE(summaries(), (QStringList{up, lost}));
    // The next drop is a drop of its own and is told again.
    m_window.hide();
    m_net.setExitReachable(false);
    QTRY_COMPARE_WITH_TIMEOUT(summaries(), (QStringList{up, lost, lost}), waitMs);
}

void DropAppE2eTest::cleanup() {
    m_presence.reset();
    m_window.hide();
    m_net.setExitReachable(true);
    // A deliberate disconnect, which also lifts a table the switch left after giving up.
    if (m_connection) {
        test_support::waitTask(VpnService::instance().disconnect());
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::disconnected, waitMs);
        test_support::waitTask(VpnService::instance().setKillSwitch(false));
    }
    QVERIFY(!tablePresent());
}

void DropAppE2eTest::cleanupTestCase() {
    m_presence.reset();
    m_look.reset();
    m_connection.reset();
    m_service.reset();
    if (m_fake.state() != QProcess::NotRunning) {
        m_fake.kill();
        m_fake.waitForFinished();
    }
}

int main(int argc, char** argv) {
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty()) {
        QCoreApplication app(argc, argv);
        return E2eNetwork::runInClientNamespace(app.arguments().mid(1), 230000);
    }
    QApplication app(argc, argv);
    DropAppE2eTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drop_app_e2e.moc"
