// The home screen's state: the opening sequence and what it wires between its pieces, against the
// devserver and the simulated tunnel.
#include "backend/brain.h"
#include "home/home_screen_state.h"
#include "platform/notices.h"
#include "platform/settings_store.h"
#include "scan/malware_db.h"
#include "support/signed_in_devserver.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "vpn/recents_store.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using Dest = HomeNavigation::PelmoraRailDest;

// Qt Test runs these slots in declaration order in one process, after initTestCase. The cases
// share the settings, the backend account and the VPN service through singletons, so a case that
// connects or flips threat protection puts that back at its end. A failed check returns early and
// skips that step, so failures in later cases may follow from it.
class HomeScreenStateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openingLoadsEveryPiece();
    void navigationReloadsThePieces();
    void activateLayer_data();
    void activateLayer();
    void connectErrorReachesTheScreen();
    void threatBlockingActive();
    void qmlBindsEachPiece();

private:
    // Made in initTestCase and kept until the test object goes, so the server is there for all the
    // cases.
    std::unique_ptr<DevServerFixture> m_server;
};

void HomeScreenStateTest::initTestCase() {
    m_server = test_support::signedInDevServer(test_support::Tunnel::simulated);
    WireguardPlugin::install();
    // The coroutine reads this through the lambda's closure, a temporary that lives to the end of
    // the full expression. Waiting inside the same expression keeps it valid across the co_awaits.
    test_support::waitTask([this]() -> QCoro::Task<> {
        co_await SettingsStore::instance().load();
        // With auto-connect off, opening a screen leaves the tunnel down. The cases rely on that
        // when they expect the disconnected stage, or no start, once autoConnectTried is true.
        co_await SettingsStore::instance().setAutoConnect(false);
        // This address gives the opening case its dark web hits, and the push below gives it DE as
        // the first recent country.
        co_await Brain::instance().addBreachEmail(m_server->demoEmail());
        co_await RecentsStore::instance().push(QStringLiteral("DE"));
    }());
}

void HomeScreenStateTest::openingLoadsEveryPiece() {
    // Spied on before the screen opens, because the refresh may finish during the waits that
    // follow and a later spy would miss it.
    QSignalSpy malwareRefreshed(&MalwareDb::instance(), &MalwareDb::refreshFinished);
    HomeScreenState screen;
    screen.open();
    QTRY_VERIFY_WITH_TIMEOUT(screen.threatProtection()->enabled().has_value(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(screen.darkWeb()->on(), 5000);
    // Checked without a wait, so the hits have to be in place by the time on() turns true.
    QVERIFY(screen.darkWeb()->hits() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!screen.connection()->recents().isEmpty(), 5000);
    QCOMPARE(screen.connection()->recents().first().code, QStringLiteral("DE"));
    QTRY_VERIFY_WITH_TIMEOUT(screen.connection()->autoConnectTried(), 5000);
    QVERIFY(VpnService::instance().isInitialized());
    QCOMPARE(screen.connection()->stage(), VpnStage::disconnected);
    // One refresh or more will do, and it gets 30 seconds where the other pieces get 5.
    QTRY_VERIFY_WITH_TIMEOUT(malwareRefreshed.count() >= 1, 30000);
}

void HomeScreenStateTest::navigationReloadsThePieces() {
    HomeScreenState screen;
    screen.open();
    QTRY_VERIFY_WITH_TIMEOUT(screen.threatProtection()->enabled().has_value(), 5000);
    // enabled() is an optional that stays empty until the first answer arrives, so it is
    // dereferenced only after the wait above.
    const bool before = *screen.threatProtection()->enabled();
    // Another screen changes the switch; the home shows it again when the user returns.
    test_support::waitTask(Brain::instance().setThreatProtection(!before));
    // Created after the backend has changed, so it counts just the reloads that navigation causes.
    // With before true, selectDest brings false as signal 1; the backend then goes back to true
    // and switchTab brings that as signal 2. Both ways of navigating are covered, and the account
    // ends as it began.
    QSignalSpy threatChanged(screen.threatProtection(), &ThreatProtectionSetting::enabledChanged);
    screen.navigation()->selectDest(Dest::threat);
    QTRY_COMPARE_WITH_TIMEOUT(threatChanged.count(), 1, 5000);
    QCOMPARE(*screen.threatProtection()->enabled(), !before);
    test_support::waitTask(Brain::instance().setThreatProtection(before));
    screen.navigation()->switchTab(HomeNavigation::threatTab);
    QTRY_COMPARE_WITH_TIMEOUT(threatChanged.count(), 2, 5000);
    QCOMPARE(*screen.threatProtection()->enabled(), before);
}

void HomeScreenStateTest::activateLayer_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("connects");
    QTest::newRow("threat") << "threat" << 1 << false;
    QTest::newRow("dwm") << "dwm" << 2 << false;
    QTest::newRow("vpn") << "vpn" << 0 << true;
    // An id that is none of the three layers leaves the tab at 0 and starts nothing.
    QTest::newRow("other") << "scan" << 0 << false;
}

void HomeScreenStateTest::activateLayer() {
    QFETCH(QString, id);
    QFETCH(int, tab);
    QFETCH(bool, connects);
    HomeScreenState screen;
    screen.open();
    QTRY_VERIFY_WITH_TIMEOUT(screen.connection()->autoConnectTried(), 5000);
    QSignalSpy starting(screen.connection(), &VpnConnection::startingChanged);
    screen.activateLayer(id);
    QCOMPARE(screen.navigation()->tab(), tab);
    // Read straight after the call, so activateLayer must have set starting before it returns.
    QCOMPARE(screen.connection()->starting(), connects);
    if (!connects) {
        // The spy also catches a start that was switched on and off again within the call, which
        // the final value would hide.
        QCOMPARE(starting.count(), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(screen.connection()->isConnected(), 5000);
    test_support::waitTask(VpnService::instance().disconnect());
    // The disconnect goes through the shared service, so wait until this screen has seen it;
    // otherwise the next row could open on a tunnel that is still up.
    QTRY_COMPARE_WITH_TIMEOUT(screen.connection()->stage(), VpnStage::disconnected, 5000);
}

void HomeScreenStateTest::connectErrorReachesTheScreen() {
    HomeScreenState screen;
    screen.open();
    QTRY_VERIFY_WITH_TIMEOUT(screen.connection()->autoConnectTried(), 5000);
    // Spied on after the opening has settled, so a notice posted earlier is not counted.
    QSignalSpy errors(&Notices::instance(), &Notices::posted);
    // The country must be chosen before the layer is activated, since that starts the connection
    // at once. The refusal has to arrive as exactly one notice.
    screen.connection()->selectServer(QStringLiteral("SG"));
    screen.activateLayer(QStringLiteral("vpn"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 5000);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("That country isn't available right now."));
}

void HomeScreenStateTest::threatBlockingActive() {
    HomeScreenState screen;
    // Watches from before open(), so the final count of 2 also proves that the opening raised no
    // change of its own: one signal for becoming active, one for ceasing.
    QSignalSpy changed(&screen, &HomeScreenState::threatBlockingActiveChanged);
    screen.open();
    QTRY_VERIFY_WITH_TIMEOUT(screen.connection()->autoConnectTried(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(screen.threatProtection()->enabled().has_value(), 5000);
    screen.threatProtection()->set(true);
    // The setting alone is not enough: with the tunnel still down nothing is being blocked. It
    // becomes active once toggle() has connected.
    QVERIFY(!screen.threatBlockingActive());
    screen.connection()->toggle();
    QTRY_VERIFY_WITH_TIMEOUT(screen.threatBlockingActive(), 5000);
    screen.threatProtection()->set(false);
    // No wait here: switching the setting off must take effect on the screen at once, while the
    // tunnel is still up.
    QVERIFY(!screen.threatBlockingActive());
    QCOMPARE(changed.count(), 2);
    test_support::waitTask(VpnService::instance().disconnect());
    QTRY_COMPARE_WITH_TIMEOUT(screen.connection()->stage(), VpnStage::disconnected, 5000);
    test_support::waitTask(Brain::instance().setThreatProtection(true));
}

void HomeScreenStateTest::qmlBindsEachPiece() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // Each property is a binding through one piece of the state, so a piece that QML cannot reach
    // or read shows up as a wrong value below.
    component.setData("import QtQml\n"
                      "import Pelmora.Home\n"
                      "QtObject {\n"
                      "  required property HomeScreenState screenState\n"
                      "  property string elapsed: screenState.connection.elapsedText\n"
                      "  property string selected: screenState.connection.selected.name\n"
                      "  property int dest: screenState.navigation.dest\n"
                      "  property string label: screenState.navigation.destinations[dest].label\n"
                      "  property bool threatKnown: screenState.threatProtection.enabled !== undefined\n"
                      "  property int hits: screenState.darkWeb.hits\n"
                      "  property bool banner: screenState.updateNotice.showsBanner\n"
                      "  function darkWeb() { screenState.navigation.selectDest(2) }\n"
                      "}\n",
                      QUrl());
    HomeScreenState screen;
    // A required property has to be supplied at creation, or the object is not made and root is
    // null. root is declared after the screen and the engine, so it is destroyed first and its
    // bindings do not outlive what they read.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("screenState"), QVariant::fromValue(&screen)}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("elapsed").toString(), QStringLiteral("00:00"));
    QCOMPARE(root->property("selected").toString(), QStringLiteral("United Kingdom"));
    QCOMPARE(root->property("label").toString(), QStringLiteral("VPN"));
    // The screen is not opened in this case, so these are the values before loading: threat
    // protection unknown, no hits and no banner.
    QCOMPARE(root->property("threatKnown").toBool(), false);
    QCOMPARE(root->property("hits").toInt(), 0);
    QCOMPARE(root->property("banner").toBool(), false);
    // The 2 passed from QML must arrive as Dest::darkWeb, and the label must follow because its
    // binding reads dest.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "darkWeb"));
    QCOMPARE(screen.navigation()->dest(), Dest::darkWeb);
    QCOMPARE(root->property("label").toString(), QStringLiteral("Dark Web Monitor"));
}

QTEST_MAIN(HomeScreenStateTest)
#include "tst_home_screen_state.moc"
