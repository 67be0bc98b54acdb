// The home screen in an offscreen window, driven by its real state against the devserver and the
// simulated tunnel: layout selection, the update banner and gate, what a selection while connected
// changes, the map's repaints, the Threat Protection card, the home's messages, the score ring's
// movement, and what a screen reader finds.
#include "backend/brain.h"
#include "home/home_screen_state.h"
#include "home/score_ring.h"
#include "platform/settings_store.h"
#include "platform/tunnel_plugin.h"
#include "platform/url_opener.h"
#include "support/accessibility_walk.h"
#include "support/qml_fixture.h"
#include "support/screenshot.h"
#include "support/signed_in_devserver.h"
#include "support/wait_task.h"
#include "ui/snack_bar.h"
#include "ui/theme.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace testing;

namespace {

// The home with the app root's snack bar host over it.
constexpr auto homeWithSnackBarsQml = "Item {\n"
                                      "  id: root\n"
                                      "  required property HomeScreenState screenState\n"
                                      "  HomeScreen { anchors.fill: parent; screenState: root.screenState }\n"
                                      "  SnackBarHost {}\n"
                                      "}\n";

} // namespace

// Drives the home screen as a user would, by pressing accessible controls or setting its state,
// then checks both the items on screen and the state behind them. Qt Test runs the private slots
// in declaration order, with init() and cleanup() around each test and each data row. A test
// builds its own HomeScreenState, loads it into the scene that init() made, and picks a layout
// through resize(). The dev server, session, settings, plug-in and snack bar are shared by the
// whole run, so a test that changes one of them has to put it back for those after it.
class HomeScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row.
    void layoutSelection_data();
    void layoutSelection();
    void notYetLoadedThreatProtectionShowsOn();
    void appsDestinationFollowsTheHome();
    void firstShowOfThreatPaneWarnsNothing_data();
    void railDestinationsShareOneHeader();
    void topBarButtonsAreRoundAndShieldsOutlined();
    void firstShowOfThreatPaneWarnsNothing();
    void anotherLocationWhileConnected();
    void homeMessages();
    void disconnectFailureShowsOnScreen();
    void scoreRingMovesFromWhereItIs();
    void bottomNavigationDots();
    void screenReaderFindsEveryControl();
    void keyboardReachesTheControlsInReadingOrder();
    // Dismissing the banner lasts for the rest of the process, so a test that needs to see the
    // banner cannot come after this one.
    void updateBannerThenGate();

private:
    void show(HomeScreenState* state);
    void resize(int width, int height);
    bool visible(const char* name) const;
    QString text(const char* name) const;
    void writeManifest(const QJsonObject& entry);

    // Holds the version.json that the server is configured with. Members are destroyed in reverse
    // order, so the directory outlives m_server.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;
    // The scene holds a plain pointer to the state declared after it. Plain member destruction
    // would remove the state first, which is why cleanup() resets the two by hand in the other
    // order.
    std::unique_ptr<QmlFixture> m_qml;
    std::unique_ptr<HomeScreenState> m_state;
};

void HomeScreenTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The test windows show what the home posts, as the app root's does.
    SnackBar::instance().showNotices(*this);
    // The opened signal still fires with launching off, and updateBannerThenGate() counts those
    // signals.
    UrlOpener::instance().setLaunching(false);
    // Zero for both builds asks for no update, so the other tests meet neither the banner nor the
    // gate. The file is written before the server that is pointed at it starts.
    writeManifest({{"latest_build", 0}, {"min_build", 0}});
    const QString manifest = m_dir.filePath("version.json");
    // The server gets the path, not the contents. Tests change what an update check finds by
    // rewriting the file at that path while the server runs.
    m_server = test_support::signedInDevServer(
        test_support::Tunnel::simulated,
        [manifest](devserver::DevServerConfig& config) { config.versionManifest = manifest; });
    // The address is known only once the server exists. The download link checked in
    // updateBannerThenGate() is built on it.
    qputenv("PELMORA_SITE_URL", m_server->baseUrl().toUtf8());
    WireguardPlugin::install();
    // The server is passed as an argument because a coroutine copies its parameters into its own
    // frame, while captures stay behind in the lambda object.
    test_support::waitTask([](DevServerFixture* server) -> QCoro::Task<> {
        co_await SettingsStore::instance().load();
        // With automatic connecting off, a home that has opened stays disconnected until a test
        // presses the button itself.
        co_await SettingsStore::instance().setAutoConnect(false);
        // Gives dark web monitoring an address to watch. The score ring test waits for monitoring
        // to be on, and the dots test waits for at least one hit.
        co_await Brain::instance().addBreachEmail(server->demoEmail());
    }(m_server.get()));
}

void HomeScreenTest::init() {
    // A new scene for each test and data row, so that window size, focus and panes already created
    // do not carry over.
    m_qml = std::make_unique<QmlFixture>();
}

// Runs after a failed test too, so m_state may still be null here. A tunnel left up belongs to the
// shared VpnService and would make the next test start connected, so it is taken down and the
// state is given up to ten seconds to notice.
void HomeScreenTest::cleanup() {
    if (m_state && m_state->connection()->isConnected()) {
        test_support::waitTask(VpnService::instance().disconnect());
        QTRY_VERIFY_WITH_TIMEOUT(!m_state->connection()->isConnected(), 10000);
    }
    // The scene goes first because its bindings read the state. In the other order they would be
    // left evaluating against a destroyed object.
    m_qml.reset();
    m_state.reset();
}

// Writes the same entry under both platform keys, so the tests act alike on Linux and macOS.
// QSaveFile writes to a temporary file and renames it on commit, so a server reading at that
// moment gets either the old manifest or the new one, never half of one.
void HomeScreenTest::writeManifest(const QJsonObject& entry) {
    QSaveFile file(m_dir.filePath("version.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"linux", entry}, {"macos", entry}}).toJson());
    QVERIFY(file.commit());
}

// The state goes in as an initial property, so bindings find it while the screen is being created.
// The test keeps ownership and must keep the state alive until the scene is reset.
void HomeScreenTest::show(HomeScreenState* state) {
    QObject* screen = m_qml->load(QStringLiteral("qrc:/qt/qml/Pelmora/Home/HomeScreen.qml"),
                                  {{"screenState", QVariant::fromValue(state)}});
    QVERIFY(screen);
}

// Sizes the window and the root item, so the layout does not depend on the root following its
// window. Waiting for a frame lets the new layout settle before a test looks at it.
void HomeScreenTest::resize(int width, int height) {
    m_qml->window()->resize(width, height);
    m_qml->rootItem()->setSize(QSizeF(width, height));
    QVERIFY(m_qml->waitForFrame());
}

// Items made by a Repeater are reached through the visual tree only.
static QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
    // A null root ends the search, so visible() answers false when no scene is loaded.
    if (!root) return nullptr;
    // The search is depth first and includes the root itself. If several items share a name, the
    // first in child order is returned.
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = itemNamed(child, name)) return found;
    return nullptr;
}

// An item hidden through one of its parents counts as not visible, and so does an item that does
// not exist. A check such as !visible("mobileShell") therefore passes both when the shell is
// hidden and when it was never created, and a misspelt name passes as well.
bool HomeScreenTest::visible(const char* name) const {
    auto* item = itemNamed(m_qml->rootItem(), QLatin1String(name));
    return item && item->isVisible();
}

// A missing item gives a marker in place of an empty string, so a failed comparison names the
// item: text("heroTitle") without such an item gives "<no heroTitle>".
QString HomeScreenTest::text(const char* name) const {
    auto* item = m_qml->find<QQuickItem>(QLatin1String(name));
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

void HomeScreenTest::layoutSelection_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    // 919 and 920 are the two sides of the switch: 920 is the first width that gets the desktop
    // layout. The other two rows are ordinary sizes well away from the edge.
    QTest::newRow("919") << 919 << false;
    QTest::newRow("920") << 920 << true;
    QTest::newRow("phone") << 430 << false;
    QTest::newRow("window") << 1180 << true;
}

void HomeScreenTest::layoutSelection() {
    QFETCH(int, width);
    QFETCH(bool, desktop);
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(width, 760);
    QCOMPARE(visible("desktopHome"), desktop);
    QCOMPARE(visible("mobileShell"), !desktop);
    QVERIFY(!visible("updateGate"));
    QCOMPARE(visible("sideRail"), desktop);
    QCOMPARE(visible("bottomNav"), !desktop);
}

void HomeScreenTest::notYetLoadedThreatProtectionShowsOn() {
    // Not opened: nothing has been read yet.
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    // The empty optional means "not known yet", which is different from false. The badge and the
    // switch have to draw it as on, or the home would show protection as off until the first read
    // finished.
    QVERIFY(!m_state->threatProtection()->enabled().has_value());
    auto* badge = m_qml->find<QQuickItem>("threatBadge");
    QVERIFY(badge);
    QCOMPARE(badge->property("text").toString(), QStringLiteral("On"));
    QVERIFY(m_qml->find<QQuickItem>("threatSwitch")->property("on").toBool());
}

// The products in the rail's "Apps" destination say what this home's switch says.
void HomeScreenTest::appsDestinationFollowsTheHome() {
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(1180, 760);
    auto* apps = m_qml->find<QQuickItem>("destApps");
    QVERIFY(apps);
    // Made the first time it is chosen, and kept after that.
    QVERIFY(!apps->property("screenState").value<QObject*>());
    m_state->navigation()->selectDest(HomeNavigation::PelmoraRailDest::apps);
    QObject* products = apps->property("screenState").value<QObject*>();
    QVERIFY(products);
    m_state->navigation()->selectDest(HomeNavigation::PelmoraRailDest::vpn);
    // Comparing pointers shows that leaving the destination and coming back does not build a
    // second state.
    QCOMPARE(apps->property("screenState").value<QObject*>(), products);
    // No tunnel is up and the setting has not been read, so it counts as on and the badge says
    // Idle. Only the explicit false below turns it to Off.
    QCOMPARE(products->property("threatBadge").toString(), QStringLiteral("Idle"));
    m_state->threatProtection()->set(false);
    QCOMPARE(products->property("threatBadge").toString(), QStringLiteral("Off"));
    // The setting belongs to the shared session and outlives this home, so it is put back on, and
    // the save is awaited, before the next test starts.
    test_support::waitTask(Brain::instance().setThreatProtection(true));
}

void HomeScreenTest::firstShowOfThreatPaneWarnsNothing_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("pane");
    QTest::newRow("rail") << 1180 << QStringLiteral("destThreat");
    QTest::newRow("tab") << 430 << QStringLiteral("tabThreat");
}

// The pane is made hidden and shown later: its first visibility change comes before its state.
void HomeScreenTest::firstShowOfThreatPaneWarnsNothing() {
    QFETCH(int, width);
    QFETCH(QString, pane);
    // The pattern matches any warning that has text, so a single binding error fails the test. It
    // is set before the state and the scene exist, which also covers warnings raised while they
    // are created.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(width, 760);
    // Uses the navigation that the current layout shows: the row at 1180 goes through the rail,
    // the row at 430 through the tabs.
    if (width >= 920)
        m_state->navigation()->selectDest(HomeNavigation::PelmoraRailDest::threat);
    else
        m_state->navigation()->switchTab(HomeNavigation::threatTab);
    QVERIFY(m_qml->waitForFrame());
    auto* view = m_qml->find<QQuickItem>(pane);
    QVERIFY(view);
    auto* screen = view->property("screen").value<QQuickItem*>();
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QObject* threatState = view->property("screenState").value<QObject*>();
    QVERIFY(threatState);
    // Silence alone is not enough. The pane must also have learnt that it is visible, and the
    // pulse running shows that the early visibility change was not lost.
    QTRY_VERIFY(threatState->property("pulsing").toBool());
}

// Every destination of the rail starts with the same header: its title at one place and size.
void HomeScreenTest::railDestinationsShareOneHeader() {
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(1180, 760);
    const std::pair<HomeNavigation::PelmoraRailDest, const char*> dests[] = {
        {HomeNavigation::PelmoraRailDest::threat, "destThreat"},
        {HomeNavigation::PelmoraRailDest::darkWeb, "destDarkWeb"},
        {HomeNavigation::PelmoraRailDest::security, "destSecurity"},
        {HomeNavigation::PelmoraRailDest::apps, "destApps"},
    };
    // The first destination visited sets the reference position and font size, and the later ones
    // are compared with it.
    std::optional<QRectF> first;
    std::optional<int> firstSize;
    for (const auto& [dest, name] : dests) {
        m_state->navigation()->selectDest(dest);
        QVERIFY(m_qml->waitForFrame());
        auto* view = m_qml->find<QQuickItem>(QLatin1String(name));
        QVERIFY(view);
        QQuickItem* header = nullptr;
        // A destination can hold more than one header, some of them hidden, so only a visible one
        // is taken. The lookup by name would not tell them apart.
        for (QQuickItem* found : view->findChildren<QQuickItem*>(QStringLiteral("screenHeader")))
            if (found->isVisible()) header = found;
        QVERIFY2(header, name);
        auto* title = header->findChild<QQuickItem*>(QStringLiteral("topBarTitle"));
        QVERIFY2(title && title->isVisible() && !title->property("text").toString().isEmpty(), name);
        // Mapped into the destination's own coordinates, so the comparison does not depend on how
        // deeply each header is nested.
        const QRectF place = title->mapRectToItem(view, QRectF(0, 0, title->width(), title->height()));
        const int size = title->property("font").value<QFont>().pixelSize();
        if (!first) {
            first = place;
            firstSize = size;
            continue;
        }
        // Position and height have to match. Width is left out because the titles are different
        // texts.
        QCOMPARE(place.topLeft(), first->topLeft());
        QCOMPARE(place.height(), first->height());
        QCOMPARE(size, *firstSize);
    }
}

// The desktop top bar's bell and profile buttons are circles; the shields the switch row and the
// mobile connect card show while not connected are outlines.
void HomeScreenTest::topBarButtonsAreRoundAndShieldsOutlined() {
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(1180, 760);
    for (const char* name : {"notificationsButton", "profileButton"}) {
        auto* button = m_qml->find<QQuickItem>(QLatin1String(name));
        QVERIFY2(button, name);
        auto* frame = button->findChild<QQuickItem*>(QStringLiteral("iconButtonFrame"));
        QVERIFY2(frame, name);
        QCOMPARE(frame->width(), frame->height());
        // With equal sides, a radius of half the height makes a full circle: a 40 by 40 frame
        // needs a radius of 20.
        QCOMPARE(frame->property("radius").toReal(), frame->height() / 2);
    }
    QVERIFY(visible("threatSwitchShield"));
    resize(430, 900);
    QVERIFY(!m_state->connection()->isConnected());
    QVERIFY(visible("stateShieldOutline"));
    QVERIFY(!visible("stateShieldFilled"));
}

void HomeScreenTest::anotherLocationWhileConnected() {
    m_state = std::make_unique<HomeScreenState>();
    m_state->open();
    show(m_state.get());
    // Both layouts exist: the phone's card first, then the desktop.
    resize(430, 900);
    resize(1180, 760);
    // The automatic attempt has to be over before the button is pressed, or the press could race
    // with it.
    QTRY_VERIFY_WITH_TIMEOUT(m_state->connection()->autoConnectTried(), 5000);

    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Secure my connection"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->connection()->isConnected(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(text("statusPillText"), QStringLiteral("Protected · United Kingdom"), 5000);
    QVERIFY(accessibleTexts(m_qml->window()).contains(QStringLiteral("Protected · United Kingdom")));
    // The recent location may arrive after the connected state, so it is polled. value(0) returns
    // a default Country for an empty list, which lets the comparison wait without indexing out of
    // range. The copy taken next is the baseline for the check that selecting Germany records
    // nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->connection()->recents().value(0).code, QStringLiteral("GB"), 5000);
    const QList<Country> recentsConnected = m_state->connection()->recents();

    // Created after the connection is up, so anything it counts comes from selecting another
    // location.
    QSignalSpy stages(m_state->connection(), &VpnConnection::stageChanged);
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Germany"))));
    // Compared without waiting: the labels have to follow the selection at once, even though the
    // tunnel itself does not move.
    QCOMPARE(text("statusPillText"), QStringLiteral("Protected · Germany"));
    QVERIFY(text("heroSubtitle").startsWith(QStringLiteral("Protected · Germany · ")));
    QCOMPARE(text("cardLocation"), QStringLiteral("Germany"));
    // The desktop hero always highlights GB; the phone's card follows the selection.
    QCOMPARE(m_qml->find<QQuickItem>("heroMap")->property("highlightCode").toString(), QStringLiteral("GB"));
    QCOMPARE(m_qml->find<QQuickItem>("cardMap")->property("highlightCode").toString(), QStringLiteral("DE"));
    QVERIFY(m_qml->waitForFrame());

    // The tunnel stays and nothing is recorded; the once-a-second tick repaints no map.
    auto* heroMap = m_qml->find<QQuickItem>("heroMap");
    // Read after a full frame, so a repaint caused by the selection is already in the count and
    // cannot be blamed on the tick.
    const int paints = heroMap->property("paintCount").toInt();
    QSignalSpy ticks(m_state->connection(), &VpnConnection::elapsedChanged);
    // Two ticks show that the clock really ran. Without them an unchanged paint count would prove
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 5000);
    QVERIFY(m_qml->waitForFrame());
    QCOMPARE(heroMap->property("paintCount").toInt(), paints);
    QCOMPARE(stages.count(), 0);
    QVERIFY(m_state->connection()->isConnected());
    QCOMPARE(m_state->connection()->recents(), recentsConnected);
    saveScreenshot(m_qml->window(), QStringLiteral("home_connected_germany_selected"));
}

void HomeScreenTest::homeMessages() {
    m_state = std::make_unique<HomeScreenState>();
    m_state->open();
    show(m_state.get());
    QTRY_VERIFY_WITH_TIMEOUT(m_state->connection()->autoConnectTried(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_state->threatProtection()->enabled().has_value(), 5000);
    // Waits until the button offers to connect, so that the press below acts on a home that has
    // finished loading.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->look()->buttonState(), QStringLiteral("connect"), 10000);
    QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);

    // A location the backend refuses.
    m_state->connection()->selectServer(QStringLiteral("SG"));
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Secure my connection"))));
    // The refusal arrives asynchronously, so the message is polled for. The title checked after it
    // shows that the home has gone back to its disconnected state.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("That country isn't available right now."));
    QCOMPARE(shown.at(0).at(1).value<SnackBar::Look>(), SnackBar::Error);
    QCOMPARE(text("heroTitle"), QStringLiteral("Connect to VPN"));

    // The switch cannot be saved once the session is gone: it goes back and says so.
    const bool before = m_qml->find<QQuickItem>("threatSwitch")->property("on").toBool();
    // To a reader the switch is a check box, checked as it is drawn.
    const AccessibleControl threat = accessibleControl(m_qml->window(), QStringLiteral("Threat blocking"));
    QCOMPARE(threat.role, QAccessible::CheckBox);
    QVERIFY(threat.checkable);
    // The accessible state flags are bit-fields of an integer type. The cast gives QCOMPARE two
    // values of type bool.
    QCOMPARE(bool(QAccessible::queryAccessibleInterface(threat.object)->state().checked), before);
    // Ending the session is what makes the next save fail. The switch can still be pressed, so the
    // failure comes from saving and not from a disabled control.
    test_support::waitTask(Brain::instance().signOut());
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Threat blocking"))));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 10000);
    QVERIFY2(shown.at(1).at(0).toString().startsWith(QStringLiteral("Could not save: ")),
             qPrintable(shown.at(1).at(0).toString()));
    QCOMPARE(shown.at(1).at(1).value<SnackBar::Look>(), SnackBar::Error);
    // Checked only after the error message has come, when the failed change must already have been
    // undone.
    QCOMPARE(m_qml->find<QQuickItem>("threatSwitch")->property("on").toBool(), before);
    // Later tests use the same session, so the demo account is signed in again.
    test_support::waitTask(Brain::instance().signIn(m_server->demoEmail(), m_server->demoPassword()));
}

void HomeScreenTest::disconnectFailureShowsOnScreen() {
    m_state = std::make_unique<HomeScreenState>();
    m_state->open();
    // HomeScreen only posts messages, and drawing them is the host's job. The screen is therefore
    // wrapped with a SnackBarHost here, where show() would load it alone.
    QVERIFY(m_qml->loadInline(homeWithSnackBarsQml, {{"screenState", QVariant::fromValue(m_state.get())}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->connection()->autoConnectTried(), 5000);
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Secure my connection"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->connection()->isConnected(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(text("statusPillText"), QStringLiteral("Protected · United Kingdom"), 5000);
    QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);

    // The tunnel plug-in goes away while the tunnel is up: nobody answers the stop request.
    TunnelPlugin::install(nullptr);
    // A failing QVERIFY returns from the test early, and the guard reinstalls the plug-in on that
    // path too. It also runs before cleanup(), which needs a working plug-in to take down the
    // tunnel this test leaves up.
    const auto plugInBack = qScopeGuard([] { WireguardPlugin::install(); });
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Disconnect"))));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
    const QString message = shown.at(0).at(0).toString();
    QCOMPARE(message,
             QStringLiteral("Could not disconnect: MissingPluginException(No implementation found for "
                            "method stop on channel pelmora/wireguard)"));
    QCOMPARE(shown.at(0).at(1).value<SnackBar::Look>(), SnackBar::Error);
    auto* bar = m_qml->find<QQuickItem>(QStringLiteral("snackBar"));
    QVERIFY(bar);
    // Waits for full opacity, because the bar can be visible while it is still fading in.
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->opacity() == 1, 5000);
    QCOMPARE(bar->property("color").value<QColor>(), QColor::fromRgba(Palette::errorSnackBar));
    // The announcement is an item of its own with the notification role, and it has to carry the
    // same words as the bar on screen.
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(
        m_qml->find<QQuickItem>(QStringLiteral("snackBarAnnouncement")));
    QVERIFY(said);
    QCOMPARE(said->role(), QAccessible::Notification);
    QCOMPARE(said->text(QAccessible::Name), message);
    // The tunnel is still up, and the home says so.
    QVERIFY(m_state->connection()->isConnected());
    QCOMPARE(text("statusPillText"), QStringLiteral("Protected · United Kingdom"));
    saveScreenshot(m_qml->window(), QStringLiteral("home_disconnect_failed"));
}

// The ring moves to a new score from wherever it stands, on the shared curve, and stops on it.
void HomeScreenTest::scoreRingMovesFromWhereItIs() {
    m_state = std::make_unique<HomeScreenState>();
    m_state->open();
    show(m_state.get());
    resize(430, 900);
    QTRY_VERIFY_WITH_TIMEOUT(m_state->threatProtection()->enabled().has_value(), 5000);
    // The setting and the monitoring are both awaited before the starting score is read. If one
    // loaded later, it could move the score while the path is being recorded.
    QTRY_VERIFY_WITH_TIMEOUT(m_state->darkWeb()->on(), 5000);
    auto* ring = qobject_cast<ScoreRing*>(itemNamed(m_qml->rootItem(), QStringLiteral("scoreRing")));
    QVERIFY(ring);
    // Reads the score again at each call, so the same lambda gives the value before and after the
    // switch is flipped.
    const auto target = [this] { return m_state->look()->score().value("fraction").toDouble(); };
    const double from = target();
    // The start has to be above zero, or a ring that restarts from empty could not be told from
    // one that moves from where it stands.
    QVERIFY(from > 0);
    QTRY_COMPARE_WITH_TIMEOUT(ring->progress(), from, 5000);

    // The move itself: the shared curve over the card's time.
    QObject* behavior = nullptr;
    // The Behavior is not reachable through a property of the ring, so it is found among the
    // children by its class name, which needs no private Qt header.
    for (QObject* child : ring->children())
        if (child->inherits("QQuickBehavior")) behavior = child;
    QVERIFY(behavior);
    QObject* animation = behavior->property("animation").value<QObject*>();
    QVERIFY(animation);
    QCOMPARE(animation->property("duration").toInt(), 600);
    QCOMPARE(animation->property("easing").value<QEasingCurve>(), pelmoraEasing());

    QList<double> path;
    const auto recording =
        connect(ring, &ScoreRing::progressChanged, this, [&] { path << ring->progress(); });
    // The value can be dereferenced because has_value() was awaited above. The new score is read
    // straight after the call, so it has to change without waiting for the save.
    m_state->threatProtection()->set(!*m_state->threatProtection()->enabled());
    const double to = target();
    QVERIFY(to > 0 && to != from);
    // isEmpty() is tested first because last() must not be called on an empty list. qFuzzyCompare
    // compares relative to the size of its arguments and is no use against zero, which the check
    // that the new score is above zero rules out.
    QTRY_VERIFY_WITH_TIMEOUT(!path.isEmpty() && qFuzzyCompare(path.last(), to), 5000);
    // The recording lambda holds a reference to path. Stopping it here keeps the move back at the
    // end out of the recorded steps.
    disconnect(recording);
    // Every step lies between the old and the new score (a restart from empty would dip below
    // both), moving one way only, with the steps in between drawn.
    const double low = std::min(from, to) - 1e-9;
    // The small margin absorbs rounding. For a move from 0.8 to 0.6 the steps may lie between
    // 0.599999999 and 0.800000001, so a ring that started again from 0 would fail on its first
    // step.
    const double high = std::max(from, to) + 1e-9;
    for (qsizetype i = 0; i < path.size(); ++i) {
        QVERIFY2(path[i] >= low && path[i] <= high, qPrintable(QString::number(path[i])));
        if (i > 0) QVERIFY(to > from ? path[i] >= path[i - 1] : path[i] <= path[i - 1]);
    }
    // Counts the steps that are neither the old score nor the new one. A ring that jumped straight
    // to its target would give 0 here.
    const auto between = std::count_if(
        path.begin(), path.end(), [&](double p) { return !qFuzzyCompare(p, from) && !qFuzzyCompare(p, to); });
    QVERIFY2(between >= 3, qPrintable(QString::number(between)));
    // Flips the shared setting back for later tests, and the ring has to return to the score it
    // started from.
    m_state->threatProtection()->set(!*m_state->threatProtection()->enabled());
    QTRY_COMPARE_WITH_TIMEOUT(ring->progress(), from, 5000);
}

void HomeScreenTest::bottomNavigationDots() {
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(430, 900);
    // Not yet read: Threat counts as on, no hits yet.
    QVERIFY(visible("navDot1"));
    QVERIFY(!visible("navDot2"));
    QVERIFY(!visible("navDot0"));
    QVERIFY(!visible("navDot3"));
    // Opened only now, so that the dots of a home that has read nothing could be checked first.
    m_state->open();
    QTRY_VERIFY_WITH_TIMEOUT(m_state->darkWeb()->hits() >= 1, 5000);
    QTRY_VERIFY(visible("navDot2"));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->threatProtection()->enabled().has_value(), 5000);
    m_state->threatProtection()->set(false);
    // No waiting here: the dot follows the switch at once and does not depend on the save being
    // finished.
    QVERIFY(!visible("navDot1"));
    m_state->threatProtection()->set(true);
    QVERIFY(visible("navDot1"));
    // Tabs are buttons with their label and selected state; Press switches.
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Dark Web"))));
    // The tab labelled Dark Web is securityTab in the code, and its item is navTab2.
    QCOMPARE(m_state->navigation()->tab(), HomeNavigation::securityTab);
    QVERIFY(itemNamed(m_qml->rootItem(), QStringLiteral("navTab2"))->property("selected").toBool());
    saveScreenshot(m_qml->window(), QStringLiteral("home_phone_dark_web_tab"));
}

void HomeScreenTest::screenReaderFindsEveryControl() {
    m_state = std::make_unique<HomeScreenState>();
    m_state->open();
    show(m_state.get());
    QTRY_VERIFY_WITH_TIMEOUT(m_state->connection()->autoConnectTried(), 5000);
    for (const QSize size : {QSize(1180, 760), QSize(430, 900)}) {
        resize(size.width(), size.height());
        const QList<AccessibleControl> controls = accessibleControls(m_qml->window());
        // An empty or nearly empty list would have no problems to report, so a minimum number of
        // controls is required before the result counts.
        QVERIFY(controls.size() > 5);
        const QStringList problems = accessibilityProblems(controls);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
    // Location rows (desktop list, phone recents) are check boxes, the selected one checked, each
    // read with its subtitle.
    for (const auto& [size, rows] : {std::pair{QSize(1180, 760), m_state->look()->serverRows()},
                                     std::pair{QSize(430, 900), m_state->look()->recentCards()}}) {
        resize(size.width(), size.height());
        // Guards against a loop that checks nothing: without locations, the checks below would
        // pass unseen.
        QVERIFY(!rows.isEmpty());
        for (const QVariant& entry : rows) {
            const QVariantMap location = entry.toMap();
            // Looked up by the name a reader would hear, then compared with the same entry of the
            // state that the row is drawn from.
            const AccessibleControl row =
                accessibleControl(m_qml->window(), location.value("name").toString());
            QVERIFY2(row.object, qPrintable(location.value("name").toString()));
            QCOMPARE(row.role, QAccessible::CheckBox);
            QVERIFY(row.checkable);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row.object);
            QCOMPARE(bool(node->state().checked), location.value("selected").toBool());
            QCOMPARE(node->text(QAccessible::Description), location.value("subtitle").toString());
        }
    }
    resize(1180, 760);
    const QStringList texts = accessibleTexts(m_qml->window());
    for (const QString& expected : {QStringLiteral("Unprotected"), QStringLiteral("Connect to VPN"),
                                    QStringLiteral("We'll find the best server for you")})
        QVERIFY2(texts.contains(expected), qPrintable(expected));
    // Press acts as a click: the rail.
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Threat Protection"))));
    QCOMPARE(m_state->navigation()->dest(), HomeNavigation::PelmoraRailDest::threat);
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("VPN"))));
    QCOMPARE(m_state->navigation()->dest(), HomeNavigation::PelmoraRailDest::vpn);
    // The phone's texts: the card's state and the score.
    resize(430, 900);
    const QStringList phoneTexts = accessibleTexts(m_qml->window());
    QVERIFY(phoneTexts.contains(QStringLiteral("Not secured")));
    // The band depends on the current score, so the expected word is taken from the state and not
    // written out.
    QVERIFY(phoneTexts.contains(m_state->look()->score().value("band").toString()));
}

void HomeScreenTest::keyboardReachesTheControlsInReadingOrder() {
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    resize(1180, 760);
    m_qml->window()->requestActivate();
    // Key events and the active focus item need an active window, so the test waits for activation
    // before it sends a Tab.
    QVERIFY(QTest::qWaitForWindowActive(m_qml->window(), testing::windowWaitMs));
    // Starting from the root makes the first Tab land on the first control in the focus chain.
    m_qml->rootItem()->forceActiveFocus();
    QStringList reached;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(m_qml->window(), Qt::Key_Tab);
        QQuickItem* focused = m_qml->window()->activeFocusItem();
        // A step without a focused item, or with one that has no accessible node, is recorded as
        // an empty name, so the list keeps one entry for each Tab.
        QAccessibleInterface* node = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
        reached << (node ? node->text(QAccessible::Name) : QString());
        // Space acts on the control that has the keyboard.
        if (reached.last() == QStringLiteral("Germany")) QTest::keyClick(m_qml->window(), Qt::Key_Space);
    }
    // Shows that Tab reached the Germany row and that Space selected it, with no pointer involved.
    QCOMPARE(m_state->connection()->selected().code, QStringLiteral("DE"));
    // Rail, top bar, hero, locations, then the cards.
    const QStringList order{"VPN",
                            "Apps",
                            "Settings",
                            "Notifications",
                            "Profile",
                            "Secure my connection",
                            "United Kingdom",
                            "Netherlands",
                            "Threat blocking",
                            "Open Dark Web Monitor"};
    qsizetype at = -1;
    for (const QString& name : order) {
        // Each search starts after the previous match, so the names must come in this order, while
        // others may stand in between, as Germany does. If VPN is found at 0, Apps has to be at 1
        // or later. A missing name gives -1, which is never greater than at, so it fails as well.
        const qsizetype next = reached.indexOf(name, at + 1);
        QVERIFY2(next > at, qPrintable(name + QStringLiteral(" after ") + reached.mid(0, at + 1).join(u',')));
        at = next;
    }
}

void HomeScreenTest::updateBannerThenGate() {
    QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
    // A latest build far above the running one offers an update, and a minimum of 0 does not
    // demand it: this gives the banner and not the gate. The name 2.1 appears in the text as v2.1.
    writeManifest({{"latest_build", 1000000}, {"min_build", 0}, {"latest_name", "2.1"}});
    m_state = std::make_unique<HomeScreenState>();
    show(m_state.get());
    // This home is never opened, so the check is run and awaited directly.
    test_support::waitTask(m_state->updateNotice()->check());
    resize(1180, 760);
    QVERIFY(visible("updateBanner"));
    QCOMPARE(
        text("updateBannerText"),
        QStringLiteral(
            "A new version of Pelmora is available (v2.1). Update for the latest fixes and protection."));
    saveScreenshot(m_qml->window(), QStringLiteral("home_update_banner"));
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Update"))));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toUrl().toString(), m_server->baseUrl() + QStringLiteral("/#download"));
    // The banner belongs to the desktop layout. Narrowing by one pixel past the switch hides it
    // without dismissing it, so it is there again at 1180 to be dismissed.
    resize(919, 760);
    QVERIFY(!visible("updateBanner"));
    resize(1180, 760);
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Dismiss"))));
    QVERIFY(!visible("updateBanner"));
    // Gone for the run, also for a home screen made again.
    HomeScreenState again;
    // The manifest still offers the update, so the missing banner can only come from the earlier
    // dismissal.
    test_support::waitTask(again.updateNotice()->check());
    QVERIFY(!again.updateNotice()->showsBanner());

    // A minimum above the running build brings up the gate, and the earlier dismissal does not
    // hold it back. Notes made of spaces count as none, so the standard body text is expected
    // below.
    writeManifest({{"latest_build", 1000000}, {"min_build", 1000000}, {"notes", "   "}});
    test_support::waitTask(m_state->updateNotice()->check());
    // Covers both sides of the layout switch: the gate has to replace the desktop and the phone
    // layout alike.
    for (const int width : {1180, 920, 919, 430}) {
        resize(width, 760);
        QVERIFY(visible("updateGate"));
        QVERIFY(!visible("desktopHome"));
        QVERIFY(!visible("mobileShell"));
    }
    QCOMPARE(text("updateGateTitle"), QStringLiteral("Update required"));
    QCOMPARE(text("updateGateBody"), QStringLiteral("A newer version of Pelmora is needed to keep your "
                                                    "connection secure. Download the update to continue."));
    saveScreenshot(m_qml->window(), QStringLiteral("home_update_gate_phone"));
    QVERIFY(accessiblePress(accessibleControl(m_qml->window(), QStringLiteral("Download update"))));
    QCOMPARE(opened.count(), 2);
    // Back to a manifest that asks for no update, as initTestCase() left it.
    writeManifest({{"latest_build", 0}, {"min_build", 0}});
}

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it for the program to link.
QTEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
