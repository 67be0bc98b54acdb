// The home screen's navigation position and the reloads each move asks for.
#include "home/home_navigation.h"
#include "navigation/route.h"
#include "platform/feedback.h"
#include "support/signal_values.h"

#include <QSignalSpy>
#include <QTest>

using Dest = HomeNavigation::PelmoraRailDest;

// Cases are data-driven: the _data slots fill tables of expected reload counts, and the matching
// test runs once per row with its own HomeNavigation. The navigation object is new each time, but
// Feedback is one shared instance, so its clicks can only be counted from the moment a spy is
// attached.
class HomeNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void selectDest_data();
    void selectDest();
    void switchTab_data();
    void switchTab();
    void destinationsInRailOrder();
};

// Each row gives the reloads wanted on arrival. Both counts are checked, so a reload asked for by
// the wrong destination fails as surely as a missing one.
void HomeNavigationTest::selectDest_data() {
    QTest::addColumn<Dest>("dest");
    QTest::addColumn<int>("threatReloads");
    QTest::addColumn<int>("dwmReloads");
    QTest::newRow("vpn") << Dest::vpn << 1 << 1;
    QTest::newRow("threat") << Dest::threat << 1 << 0;
    QTest::newRow("darkWeb") << Dest::darkWeb << 0 << 1;
    QTest::newRow("security") << Dest::security << 0 << 0;
    QTest::newRow("apps") << Dest::apps << 0 << 0;
}

void HomeNavigationTest::selectDest() {
    QFETCH(Dest, dest);
    QFETCH(int, threatReloads);
    QFETCH(int, dwmReloads);
    HomeNavigation navigation;
    // Start elsewhere so that every destination is a move (vpn is where it starts).
    navigation.selectDest(dest == Dest::apps ? Dest::security : Dest::apps);
    // The spies are attached after the setup move. Attached earlier, they would also count that
    // move's change and click, and the counts of 1 below would fail.
    QSignalSpy destChanged(&navigation, &HomeNavigation::destChanged);
    QSignalSpy threat(&navigation, &HomeNavigation::threatSettingReloadWanted);
    QSignalSpy dwm(&navigation, &HomeNavigation::dwmSummaryReloadWanted);
    QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
    navigation.selectDest(dest);
    QCOMPARE(navigation.dest(), dest);
    QCOMPARE(destChanged.count(), 1);
    QCOMPARE(threat.count(), threatReloads);
    QCOMPARE(dwm.count(), dwmReloads);
    QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback),
             QList<Feedback::Kind>{Feedback::Kind::SelectionClick});
    // The same destination again does nothing.
    navigation.selectDest(dest);
    QCOMPARE(destChanged.count(), 1);
    QCOMPARE(threat.count(), threatReloads);
    QCOMPARE(dwm.count(), dwmReloads);
    QCOMPARE(feedback.size(), 1);
}

// The tabs have their own numbering: 2 is security here, while the rail's destinations put
// security at 3. Tab 0 asks for both reloads, as the vpn destination does.
void HomeNavigationTest::switchTab_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("threatReloads");
    QTest::addColumn<int>("dwmReloads");
    QTest::newRow("home") << 0 << 1 << 1;
    QTest::newRow("threat") << 1 << 1 << 0;
    QTest::newRow("security") << 2 << 0 << 0;
    QTest::newRow("profile") << 3 << 0 << 0;
}

void HomeNavigationTest::switchTab() {
    QFETCH(int, tab);
    QFETCH(int, threatReloads);
    QFETCH(int, dwmReloads);
    HomeNavigation navigation;
    // The start must differ from the row's tab, or the move under test would do nothing. Tab 3
    // starts from 2 and the others from 3; row 0 needs this because a new object is already on tab
    // 0.
    navigation.switchTab(tab == 3 ? 2 : 3);
    QSignalSpy tabChanged(&navigation, &HomeNavigation::tabChanged);
    QSignalSpy destChanged(&navigation, &HomeNavigation::destChanged);
    QSignalSpy threat(&navigation, &HomeNavigation::threatSettingReloadWanted);
    QSignalSpy dwm(&navigation, &HomeNavigation::dwmSummaryReloadWanted);
    QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
    navigation.switchTab(tab);
    QCOMPARE(navigation.tab(), tab);
    QCOMPARE(tabChanged.count(), 1);
    // The tab and the rail destination are separate positions, so moving one must not report a
    // change of the other.
    QCOMPARE(destChanged.count(), 0);
    QCOMPARE(threat.count(), threatReloads);
    QCOMPARE(dwm.count(), dwmReloads);
    QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback),
             QList<Feedback::Kind>{Feedback::Kind::SelectionClick});
    navigation.switchTab(tab);
    QCOMPARE(tabChanged.count(), 1);
    QCOMPARE(threat.count(), threatReloads);
    QCOMPARE(feedback.size(), 1);
}

void HomeNavigationTest::destinationsInRailOrder() {
    QStringList labels;
    QList<int> dests;
    QVariantList routes;
    // Every entry is a map, read here by key into three parallel lists. Comparing whole lists
    // checks the order and the number of entries together.
    for (const QVariant& entry : HomeNavigation::destinations()) {
        dests << entry.toMap().value(QStringLiteral("dest")).toInt();
        routes << entry.toMap().value(QStringLiteral("route"));
        labels << entry.toMap().value(QStringLiteral("label")).toString();
    }
    QCOMPARE(dests, (QList<int>{0, 1, 2, 3, 4}));
    // The first entry carries no route, which shows as an invalid QVariant. The others hold the
    // route as a plain int, hence the casts.
    QCOMPARE(routes, (QVariantList{QVariant(), int(Route::ThreatProtection), int(Route::Security),
                                   int(Route::DeviceScan), int(Route::Products)}));
    QCOMPARE(labels, (QStringList{"VPN", "Threat Protection", "Dark Web Monitor", "Antivirus", "Apps"}));
    QCOMPARE(HomeNavigation().dest(), Dest::vpn);
    QCOMPARE(HomeNavigation().tab(), 0);
}

QTEST_GUILESS_MAIN(HomeNavigationTest)
#include "tst_home_navigation.moc"
