// The Threat Protection screen against the devserver and the simulated tunnel.
#include "backend/brain.h"
#include "build_config.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/feedback.h"
#include "support/devserver_fixture.h"
#include "support/screen_sizes.h"
#include "support/signal_values.h"
#include "support/wait_task.h"
#include "threat/threat_screen_driver.h"
#include "ui/theme.h"
#include "vpn/brain_vpn.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QAccessible>
#include <QCoroTask>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// An account added to the devserver for this test; no case sets its switch, so it stays as a newly
// made user has it.
constexpr auto lateUser = "late@example.com";
constexpr auto latePassword = "late-password-1";

QCoro::Task<> connectTunnel() {
    const VpnConfig config = co_await getVpnConfig(Brain::instance(), QStringLiteral("DE"));
    co_await VpnService::instance().connect(config.endpoint, config.wgQuickConfig);
}
} // namespace

// The cases share one devserver, one Brain session and one tunnel. A case that depends on the
// account or the tunnel puts it in place at its start with signInAs() and setTunnel(), and does
// not rely on what the case before left.
class ThreatScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void statusFollowsSwitchAndTunnel_data();
    void statusFollowsSwitchAndTunnel();
    void savedTapSticks();
    void pulseAndStagesEndWithTheScreen();
    void embeddedHasNoBackButtonAndThePageClosesWithIt();
    void toolsOpenTheirPages();
    void tabBringsEachControlIntoView();
    void cleanupTestCase();

private:
    void signInAs(const QString& email, const QString& password);
    void setTunnel(bool connected);

    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;
};

// The environment comes first, so that the identity, the server, the plug-in and both services
// start with the test's own home, session file and tunnel folder. Setting it after they start
// could leave them on the values they had already read.
void ThreatScreenTest::initTestCase() {
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
    qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath("run").toUtf8());
    // Screenshots go to the build folder, since m_dir is removed with the test object.
    qputenv("PELMORA_SCREENSHOT_DIR", QByteArray(PELMORA_BINARY_DIR "/screenshots/threat"));
    AppIdentity::apply();
    DevServerFixture::Options options;
    options.users = {{QLatin1String(lateUser), QLatin1String(latePassword)}};
    m_server = std::make_unique<DevServerFixture>(options);
    WireguardPlugin::install();
    test_support::waitTask(Brain::instance().initialize());
    test_support::waitTask(VpnService::instance().initialize());
}

// Does nothing when the account is already signed in, and otherwise ends another account's session
// before starting the new one.
void ThreatScreenTest::signInAs(const QString& email, const QString& password) {
    if (Brain::instance().currentEmail() == email) return;
    if (Brain::instance().currentSession()) test_support::waitTask(Brain::instance().signOut());
    test_support::waitTask(Brain::instance().signIn(email, password));
}

void ThreatScreenTest::setTunnel(bool connected) {
    // Only connected or not counts here: a tunnel that is still connecting is taken as not
    // connected.
    const bool now = test_support::waitTask(VpnService::instance().currentStage()) == VpnStage::connected;
    if (now == connected) return;
    if (connected)
        test_support::waitTask(connectTunnel());
    else
        test_support::waitTask(VpnService::instance().disconnect());
    // The end of the call is not taken as proof of the stage, so it is polled. Comparing with the
    // wanted value lets one check serve both directions.
    QTRY_VERIFY_WITH_TIMEOUT(
        (test_support::waitTask(VpnService::instance().currentStage()) == VpnStage::connected) == connected,
        15000);
}

// The status depends on the switch and the tunnel together, the button on the switch alone. An
// account that has no stored switch counts as on.
void ThreatScreenTest::statusFollowsSwitchAndTunnel_data() {
    QTest::addColumn<QString>("account");    // "demo", or "late" for one without a profiles row
    QTest::addColumn<QVariant>("switchSet"); // what the account's switch is set to first, if anything
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("button");
    QTest::newRow("no profiles row, connected")
        << "late" << QVariant() << true << "Protecting you" << QColor(0x21C982) << "Turn off";
    // The muted grey, lighter than the first 0x6E727C so that the "Off" reads on its pill.
    QTest::newRow("off, connected") << "demo" << QVariant(false) << true << "Off"
                                    << QColor::fromRgba(Palette::textMuted) << "Turn on";
    QTest::newRow("on, connected") << "demo" << QVariant(true) << true << "Protecting you" << QColor(0x21C982)
                                   << "Turn off";
    QTest::newRow("on, disconnected")
        << "demo" << QVariant(true) << false << "Connect VPN to start" << QColor(0xFFB155) << "Turn off";
}

void ThreatScreenTest::statusFollowsSwitchAndTunnel() {
    QFETCH(QString, account);
    QFETCH(QVariant, switchSet);
    QFETCH(bool, connected);
    QFETCH(QString, status);
    QFETCH(QColor, colour);
    QFETCH(QString, button);
    if (account == QLatin1String("late"))
        signInAs(QLatin1String(lateUser), QLatin1String(latePassword));
    else
        signInAs(m_server->demoEmail(), m_server->demoPassword());
    // Tests whether a value was given, not whether it is true: QVariant(false) is valid and
    // switches off, while QVariant() leaves the account untouched.
    if (switchSet.isValid())
        test_support::waitTask(Brain::instance().setThreatProtection(switchSet.toBool()));
    // The account and the tunnel are both in place before the screen is made, so it opens on the
    // state of the row.
    setTunnel(connected);

    ThreatScreenDriver driver;
    QVERIFY(driver.screen);
    // Before the switch is read, the button reads "Turn off".
    QCOMPARE(driver.buttonText(), QStringLiteral("Turn off"));
    // The "Turn off" shown before reading equals the final text of three rows, so the value itself
    // is awaited; otherwise those rows could pass without a read.
    QTRY_VERIFY_WITH_TIMEOUT(driver.state->enabled().has_value(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(driver.statusText(), status, 5000);
    QCOMPARE(driver.state->statusColor(), colour);
    QVERIFY(driver.fixture.waitForFrame());
    QCOMPARE(driver.buttonText(), button);
    // "Turn on" is the blue gradient with a glow; "Turn off" the faint fill with a hairline border.
    const bool prominent = button == QLatin1String("Turn on");
    auto* mainButton = driver.item("mainButton");
    auto* frame = mainButton->findChild<QQuickItem*>(QStringLiteral("buttonBackground"));
    QVERIFY(frame);
    auto* fill = frame->findChild<QQuickItem*>(QStringLiteral("buttonGradient"));
    QVERIFY(fill);
    QCOMPARE(fill->isVisible(), prominent);
    // The glow is looked for among the button's visual children. One that is absent counts the
    // same as one that is hidden.
    const QList<QQuickItem*> layers = mainButton->childItems();
    const bool glows = std::any_of(layers.begin(), layers.end(), [](QQuickItem* layer) {
        return layer->objectName() == QLatin1String("buttonGlow") && layer->isVisible();
    });
    QCOMPARE(glows, prominent);
    if (!prominent) {
        QCOMPARE(frame->property("color").value<QColor>(), Theme::color(Palette::faintFill));
        // The border is a grouped property, so its width and colour are read through an object of
        // its own.
        QObject* border = frame->property("border").value<QObject*>();
        QVERIFY(border);
        QVERIFY(border->property("width").toReal() >= 1);
        QCOMPARE(border->property("color").value<QColor>(), Theme::color(Palette::hairline));
    }
    QCOMPARE(driver.item("statusPill")->property("visible").toBool(), true);

    // Makes a file name of the row's tag: "no profiles row, connected" becomes
    // "threat-no-profiles-row-connected", to which showAtSize adds the size.
    const QString name =
        QStringLiteral("threat-") + QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-').remove(',');
    for (const testing::ScreenSize& size : testing::screenSizes)
        QVERIFY(testing::showAtSize(driver.fixture, size, name));
}

void ThreatScreenTest::savedTapSticks() {
    signInAs(m_server->demoEmail(), m_server->demoPassword());
    test_support::waitTask(Brain::instance().setThreatProtection(true));
    ThreatScreenDriver driver;
    // The press flips the current value, so the stored "on" must have been read first.
    QTRY_COMPARE_WITH_TIMEOUT(driver.state->enabled(), std::optional<bool>(true), 5000);
    // Made after the screen has loaded, so it records only what the taps give.
    QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
    // The tap by the accessibility press action, as a screen reader gives it.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(driver.item("mainButton"));
    QVERIFY(button && button->actionInterface());
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Turn off"));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Checked straight after the press, with no event loop run between, so the new value shows
    // while the save is still under way.
    QCOMPARE(driver.state->enabled(), std::optional<bool>(false));
    QVERIFY(driver.state->saving());
    QVERIFY(driver.buttonBusy());
    // A tap while saving does nothing.
    driver.state->toggle();
    QCOMPARE(driver.state->enabled(), std::optional<bool>(false));
    // One entry for two taps: the one refused while saving gives no feedback either.
    QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback),
             QList<Feedback::Kind>{Feedback::Kind::LightImpact});
    QVERIFY(driver.fixture.waitForFrame());
    for (const testing::ScreenSize& size : testing::screenSizes)
        QVERIFY(testing::showAtSize(driver.fixture, size, QStringLiteral("threat-saving")));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.state->saving(), 5000);
    QCOMPARE(driver.buttonText(), QStringLiteral("Turn on"));
    // Asks the account itself, because the screen showed "off" before the save was done.
    QCOMPARE(test_support::waitTask(Brain::instance().getThreatProtectionEnabled()), false);
    test_support::waitTask(Brain::instance().setThreatProtection(true));
}

// Drives the state without its QML, calling open() and close() directly, to show that the pulse
// and the stage updates last only between the two calls.
void ThreatScreenTest::pulseAndStagesEndWithTheScreen() {
    signInAs(m_server->demoEmail(), m_server->demoPassword());
    // With the tunnel down, the connected stage seen below can only come from the signal sent by
    // hand.
    setTunnel(false);
    ThreatProtectionScreenState state;
    QVERIFY(!state.pulsing());
    state.open();
    QVERIFY(state.pulsing());
    QSignalSpy glow(&state, &ThreatProtectionScreenState::glowChanged);
    // Several changes show that the glow keeps moving and was not merely set once on opening.
    QTRY_VERIFY_WITH_TIMEOUT(glow.count() > 2, 5000);
    QVERIFY(state.glow() >= 0 && state.glow() <= 1);
    // The halo stays faint and varies little: a glow of 0 gives 0.2975 and a glow of 1 gives 0.35.
    QCOMPARE(state.haloOpacity(), (0.85 + 0.15 * state.glow()) * 0.35);
    // While open the screen follows the tunnel's stages.
    emit VpnService::instance().stages(VpnStage::connected);
    QCOMPARE(state.stage(), VpnStage::connected);
    state.close();
    QVERIFY(!state.pulsing());
    emit VpnService::instance().stages(VpnStage::connecting);
    // The stage sent after close() is not taken up, so the last one seen while open remains.
    QCOMPARE(state.stage(), VpnStage::connected);
}

void ThreatScreenTest::embeddedHasNoBackButtonAndThePageClosesWithIt() {
    signInAs(m_server->demoEmail(), m_server->demoPassword());
    {
        // The block ends the embedded screen and its window before the navigator below gets a
        // window of its own.
        ThreatScreenDriver embedded(true);
        QVERIFY(embedded.screen);
        QVERIFY(!embedded.item("backButton")->isVisible());
        // A hidden destination stays open; its halo rests until it is seen again.
        QVERIFY(embedded.state->pulsing());
        // Hiding stops the animation but does not close the state, so showing the screen again
        // resumes the pulse without another open().
        embedded.screen->setProperty("visible", false);
        QVERIFY(!embedded.state->pulsing());
        QVERIFY(embedded.state->isOpen());
        embedded.screen->setProperty("visible", true);
        QVERIFY(embedded.state->pulsing());
    }
    testing::QmlFixture fixture;
    // An empty first page gives the navigator a depth of 1, so the opened screen makes it 2.
    QVERIFY(fixture.loadInline("PelmoraNavigator { initialItem: Item {} }"));
    QQuickItem* page = Navigator::instance().open(Route::ThreatProtection);
    QVERIFY(page);
    QCOMPARE(Navigator::instance().depth(), 2);
    QCOMPARE(page->property("embedded").toBool(), false);
    auto* back = page->findChild<QQuickItem*>(QStringLiteral("backButton"));
    QVERIFY(back && back->isVisible());
    // QPointer turns null when the object is deleted, which lets the end of the test prove that
    // the state went with its page.
    QPointer state = page->property("screenState").value<ThreatProtectionScreenState*>();
    QVERIFY(state && state->pulsing());
    // Emits the button's own signal, so no mouse position or finished page transition is needed.
    QMetaObject::invokeMethod(back, "clicked");
    // Leaving the stack and being destroyed are awaited separately, as the page may outlive its
    // place on the stack for a while.
    QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance().depth(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(state.isNull(), 5000);
}

void ThreatScreenTest::toolsOpenTheirPages() {
    testing::QmlFixture fixture;
    QVERIFY(fixture.loadInline("PelmoraNavigator { initialItem: Item {} }"));
    QQuickItem* page = Navigator::instance().open(Route::ThreatProtection);
    QVERIFY(page);
    // Made after the screen was opened, so it holds only the openings that the cards cause.
    QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
    for (const auto& [card, route] :
         {std::pair{"scannerCard", Route::Scanner}, {"deviceScanCard", Route::DeviceScan}}) {
        // A new spy for each card, so the list compared below holds the feedback of one press.
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        auto* row = page->findChild<QQuickItem*>(QLatin1String(card));
        QVERIFY(row);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(row);
        QVERIFY(access && access->actionInterface());
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback),
                 QList<Feedback::Kind>{Feedback::Kind::SelectionClick});
        QCOMPARE(opened.last().at(0).value<Route::Name>(), route);
        // The second argument holds what is passed to the page; the cards pass nothing.
        QVERIFY(opened.last().at(1).toMap().isEmpty());
        // The empty root, this screen and the tool make 3. Going back to 2 before the next card
        // lets the same count hold for it.
        QCOMPARE(Navigator::instance().depth(), 3);
        Navigator::instance().pop();
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance().depth(), 2, 5000);
    }
    // The navigator is shared by the whole process, so it is left at its root.
    Navigator::instance().popToRoot();
}

// Tab through the screen in a short window: each control the keyboard lands on is scrolled into
// view, the tool cards below the fold too.
void ThreatScreenTest::tabBringsEachControlIntoView() {
    signInAs(m_server->demoEmail(), m_server->demoPassword());
    ThreatScreenDriver driver;
    QVERIFY(driver.screen);
    // Shorter than the usual 760, so that the last card starts below the fold; the check on the
    // card before tabbing makes sure of it.
    driver.fixture.window()->resize(testing::windowWidth, 640);
    QVERIFY(driver.fixture.waitForFrame());
    QQuickItem* scroller = driver.item("threatScroller");
    QVERIFY(scroller);
    // Measures against the scroller itself and not its content, so the scroll position counts. The
    // whole height must fit: in a scroller 600 high, an item from 580 to 660 is not in view. Left
    // and right are not looked at.
    const auto inView = [&](QQuickItem* item) {
        const QRectF area = item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
        return area.top() >= 0 && area.bottom() <= scroller->height();
    };
    QQuickItem* card = driver.item("deviceScanCard");
    QVERIFY(!inView(card));
    QSet<QString> visited;
    driver.item("mainButton")->forceActiveFocus(Qt::TabFocusReason);
    // Stops at the last card, or after 12 presses if the focus never gets there, so a broken tab
    // order fails the checks below and does not loop forever.
    for (int i = 0; i < 12 && !visited.contains(QStringLiteral("deviceScanCard")); ++i) {
        QTest::keyClick(driver.fixture.window(), Qt::Key_Tab);
        QQuickItem* focused = driver.fixture.window()->activeFocusItem();
        QVERIFY(focused);
        visited << focused->objectName();
        // Checked right after the key press without waiting, so the scrolling must be done by
        // then. The name in the message tells which control was left out of view.
        QVERIFY2(inView(focused), qPrintable(focused->objectName()));
    }
    QVERIFY(visited.contains(QStringLiteral("scannerCard")));
    QVERIFY(visited.contains(QStringLiteral("deviceScanCard")));
    // Shows that the content really moved, and that the cards were not in view merely because
    // everything fitted.
    QVERIFY(scroller->property("contentY").toReal() > 0);
    // Back up to the button at the top, which is shown again.
    driver.item("mainButton")->forceActiveFocus(Qt::BacktabFocusReason);
    QVERIFY(inView(driver.item("mainButton")));
}

void ThreatScreenTest::cleanupTestCase() {
    // The cases leave the tunnel as they last set it, so it is taken down once at the end.
    test_support::waitTask(VpnService::instance().disconnect());
}

QTEST_MAIN(ThreatScreenTest)
#include "tst_threat_screen.moc"
