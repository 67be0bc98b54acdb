// The kill switch's app side without a tunnel: the texts the home shows while traffic is held
// back, the full-tunnel rule a connect is checked with, and the setting kept in the preferences.
#include "platform/tunnel_coverage.h"
#include "vpn/kill_switch_setting.h"

#include "support/wait_task.h"

#include <QTemporaryDir>
#include <QTest>

// Checks the text chosen for a stage, a guard and an earlier drop, the test of a configuration for
// full coverage, and the way the setting survives in a preferences file. Qt Test feeds each row of
// a _data slot to the slot of the same name without the suffix, so a new case needs only a new
// row. The last slot works on a temporary file of its own and shares nothing with the other two.
class KillSwitchSettingTest : public QObject {
    Q_OBJECT
private slots:
    void blockedText_data();
    void blockedText();
    void fullTunnel_data();
    void fullTunnel();
    void keptInPreferences();
};

// A text is expected only in rows where guarding is true. The stage then picks between the two
// texts, and dropped matters while connecting.
void KillSwitchSettingTest::blockedText_data() {
    QTest::addColumn<VpnStage>("stage");
    QTest::addColumn<bool>("guarding");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("text");
    const QString reconnecting = QStringLiteral("Blocked — reconnecting…");
    const QString notConnected = QStringLiteral("Blocked — not connected");
    QTest::newRow("reconnect") << VpnStage::reconnect << true << true << reconnecting;
    QTest::newRow("connecting after a drop") << VpnStage::connecting << true << true << reconnecting;
    // Differs from the row above only in dropped: the same stage and guard give no text when no
    // tunnel was lost before.
    QTest::newRow("first connecting") << VpnStage::connecting << true << false << QString();
    QTest::newRow("engine gave up") << VpnStage::noConnection << true << true << notConnected;
    // Here dropped is false and a text is still expected, so in the disconnected stage the guard
    // alone is enough.
    QTest::newRow("helper restarted, tunnel gone") << VpnStage::disconnected << true << false << notConnected;
    QTest::newRow("connected") << VpnStage::connected << true << false << QString();
    QTest::newRow("switch off or deliberately disconnected")
        << VpnStage::noConnection << false << true << QString();
    QTest::newRow("reconnect without the switch") << VpnStage::reconnect << false << true << QString();
}

void KillSwitchSettingTest::blockedText() {
    QFETCH(VpnStage, stage);
    QFETCH(bool, guarding);
    QFETCH(bool, dropped);
    QFETCH(QString, text);
    QCOMPARE(KillSwitchSetting::blockedText(stage, guarding, dropped), text);
}

// A configuration counts as full only when its peers cover both the IPv4 and the IPv6 range.
void KillSwitchSettingTest::fullTunnel_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("full");
    const QString head = QStringLiteral("[Interface]\nPrivateKey = k\nAddress = 10.0.0.2/32\n");
    QTest::newRow("IPv4 and IPv6 defaults") << head + "[Peer]\nPublicKey = p\nAllowedIPs = 0.0.0.0/0, ::/0\n"
                                            << true;
    // Section and key names match in any case, spaces around the equals sign are optional, and two
    // AllowedIPs lines add up.
    QTest::newRow("on two lines, other case") << head + "[peer]\nallowedips = 0.0.0.0/0\nAllowedIPs=::/0\n"
                                              << true;
    QTest::newRow("halves, two peers")
        << head + "[Peer]\nAllowedIPs = 0.0.0.0/1, ::/1\n[Peer]\nAllowedIPs = 128.0.0.0/1, 8000::/1\n"
        << true;
    QTest::newRow("IPv4 only") << head + "[Peer]\nAllowedIPs = 0.0.0.0/0\n" << false;
    QTest::newRow("split: the pool only") << head + "[Peer]\nAllowedIPs = 10.232.5.0/24\n" << false;
    QTest::newRow("in a comment") << head + "[Peer]\nAllowedIPs = 10.1.0.0/16 # 0.0.0.0/0, ::/0\n" << false;
    QTest::newRow("outside a peer") << "[Interface]\nAllowedIPs = 0.0.0.0/0, ::/0\n" << false;
}

void KillSwitchSettingTest::fullTunnel() {
    QFETCH(QString, config);
    QFETCH(bool, full);
    QCOMPARE(carriesAllTraffic(config), full);
}

// Three settings objects are built on one path, so what a later one reports after load must have
// come from the file.
void KillSwitchSettingTest::keptInPreferences() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        KillSwitchSetting first{PreferencesFile(path)};
        test_support::waitTask(first.load());
        // Off by default, not persistent, with the local networks let through.
        QCOMPARE(first.flags(), (TunnelProtocol::KillSwitchFlags{false, false, true, false}));
        test_support::waitTask(first.setEnabled(true));
        test_support::waitTask(first.setTunnelWanted(true));
        test_support::waitTask(first.setPersistent(true));
    }
    KillSwitchSetting next{PreferencesFile(path)};
    test_support::waitTask(next.load());
    QVERIFY(next.enabled());
    QVERIFY(next.tunnelWanted());
    QVERIFY(next.persistent());
    // Changes one value of the three; the third object then shows that this write left the enabled
    // value in place.
    test_support::waitTask(next.setTunnelWanted(false));
    KillSwitchSetting third{PreferencesFile(path)};
    test_support::waitTask(third.load());
    QVERIFY(third.enabled());
    QVERIFY(!third.tunnelWanted());
}

QTEST_GUILESS_MAIN(KillSwitchSettingTest)
#include "tst_kill_switch_setting.moc"
