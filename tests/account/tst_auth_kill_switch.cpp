// The sign-in screen while the kill switch holds traffic back and no tunnel carries it (a kept
// tunnel whose key the backend dropped): the whole app root, signed out, with the simulated tunnel.
// The screen says so and offers the switch's setting; turning it off there lifts the block.
#include "account_screens.h"
#include "backend/brain.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "support/devserver_fixture.h"
#include "support/wait_task.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace testing;

namespace {

// All traffic into a tunnel whose peer has no address: no handshake ever comes.
const QString unreachableFullTunnel =
    QStringLiteral("[Interface]\nPrivateKey = test\nAddress = 10.66.0.2/32\n[Peer]\nPublicKey = test\n"
                   "AllowedIPs = 0.0.0.0/0, ::/0\n");

} // namespace

class TestAuthKillSwitch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("PELMORA_SESSION_STORE", "file");
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath(QStringLiteral("run")).toUtf8());
        AppIdentity::apply();
        m_server = std::make_unique<DevServerFixture>(DevServerFixture::Options{});
        WireguardPlugin::install();
        test_support::waitTask(Brain::instance().initialize());
        QVERIFY(!Brain::instance().currentSession());
    }

    void blockedSignedOutReachesTheSwitch() {
        ScreenHost host;
        QVERIFY(host.openAppRoot());
        QTRY_VERIFY(host.find(QStringLiteral("introStep")) && host.shown(QStringLiteral("introStep")));
        QVERIFY(!host.shown(QStringLiteral("killSwitchBlockBanner")));

        // The switch on and a full tunnel that gives up: held back, not connected.
        test_support::waitTask(VpnService::instance().setKillSwitch(true));
        test_support::waitTask(
            VpnService::instance().connect(QStringLiteral("203.0.113.5:51820"), unreachableFullTunnel));
        const QString notConnected = KillSwitchSetting::blockedText(VpnStage::noConnection, true, false);
        QTRY_VERIFY_WITH_TIMEOUT(host.shown(QStringLiteral("killSwitchBlockBanner")), 20000);
        QCOMPARE(host.text(QStringLiteral("killSwitchBlockText")), notConnected);
        QVERIFY(host.accessible(notConnected, QAccessible::AlertMessage));
        // The sign-in stays reachable below it.
        QVERIFY(host.shown(QStringLiteral("signInLink")));
        host.screenshots(QStringLiteral("auth_kill_switch_blocked"));

        // Its button opens the settings page over the gate, with the switch shown on.
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        QVERIFY(host.pressAccessible(QStringLiteral("Kill switch settings")));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).value<Route::Name>(), Route::Settings);
        QTRY_VERIFY(host.find(QStringLiteral("killSwitchSwitch")) &&
                    host.shown(QStringLiteral("killSwitchSwitch")));
        QTRY_VERIFY(host.item(QStringLiteral("killSwitchSwitch"))->property("checked").toBool());
        QTRY_VERIFY(!Navigator::instance().stackView()->property("busy").toBool());
        QVERIFY(host.click(QStringLiteral("killSwitchSwitch")));
        QTRY_VERIFY(!KillSwitchSetting::instance().enabled());
        QVERIFY(Navigator::instance().pop());
        QTRY_VERIFY(!host.shown(QStringLiteral("killSwitchBlockBanner")));
        test_support::waitTask(VpnService::instance().disconnect());
    }
};

QTEST_MAIN(TestAuthKillSwitch)
#include "tst_auth_kill_switch.moc"
