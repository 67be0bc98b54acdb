// The products section, real QML and state, shown as the home shows it (embedded, following a
// real home state) against the devserver and the simulated tunnel.
#include "page_window.h"

#include "backend/brain.h"
#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/feedback.h"
#include "platform/settings_store.h"
#include "settings/products_screen_state.h"
#include "support/devserver_fixture.h"
#include "support/signal_values.h"
#include "support/wait_task.h"
#include "ui/snack_bar.h"
#include "ui/theme.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

using namespace testing;
using Kind = Feedback::Kind;

namespace {

// The section inside a window like the app root's, following the given home.
constexpr auto productsWindowQml =
    "Item {\n"
    "  id: root\n"
    "  required property HomeScreenState home\n"
    "  PelmoraNavigator {\n"
    "    anchors.fill: parent\n"
    "    initialItem: RouteView { objectName: \"productsView\"; route: Route.Products;"
    " args: ({threatBlocking: root.home.threatBlocking}) }\n"
    "  }\n"
    "  DialogHost {}\n"
    "  SnackBarHost {}\n"
    "}\n";

} // namespace

// Checks what each row of the products section shows, what pressing it does and how it follows the
// home state it is given. initTestCase() prepares the process once: folders in a temporary
// directory, the simulated tunnel, a signed-in demo account and auto-connect off. A test then
// makes its own HomeScreenState and passes it to show(), which loads a new window, and cleanup()
// removes that window. The account, the tunnel and the kill switch are shared by the whole run, so
// a test that changes them puts them back before it ends.
class ProductsScreenTest : public QObject {
    Q_OBJECT

private:
    // Declared first and so destroyed last, which keeps the folders in place until the server and
    // the window are gone.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;
    std::unique_ptr<QmlFixture> m_fixture;

    // Goes from the route view, found by its object name, to the screen it has loaded. The result
    // is null when the view is missing or holds no screen, and show() checks for that.
    QQuickItem* screen() const {
        auto* view = m_fixture->rootItem()->findChild<QQuickItem*>(QStringLiteral("productsView"));
        return view ? view->property("screen").value<QQuickItem*>() : nullptr;
    }
    // Dereferences screen(), so it needs a successful show() first. An unknown name gives null.
    QQuickItem* row(const QString& name) const { return screen()->findChild<QQuickItem*>(name); }

    // Replaces the window of this test. The QML declares home as a required property, so it has to
    // be handed over while loading. The last checks make sure that the route produced the products
    // screen in its embedded form, not as a page.
    void show(HomeScreenState* home) {
        m_fixture = std::make_unique<QmlFixture>();
        QVERIFY(
            m_fixture->loadInline(productsWindowQml, {{QStringLiteral("home"), QVariant::fromValue(home)}}));
        QVERIFY(screen());
        QCOMPARE(screen()->objectName(), QStringLiteral("productsScreen"));
        QCOMPARE(screen()->property("embedded").toBool(), true);
    }

    void disconnectTunnel(HomeScreenState& home) {
        // With the tunnel already down there is nothing to wait for.
        if (home.connection()->stage() == VpnStage::disconnected) return;
        test_support::waitTask(VpnService::instance().disconnect());
        // The service's task can end before the home has heard of it, so the stage is polled for
        // up to 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(home.connection()->stage(), VpnStage::disconnected, 5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The test windows show what the screens post, as the app root's does.
        SnackBar::instance().showNotices(*this);
        // Home and configuration move into the temporary directory before the preferences are
        // loaded, so a run leaves the user's own settings alone.
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("PELMORA_SESSION_STORE", "file");
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath(QStringLiteral("run")).toUtf8());
        AppIdentity::apply();
        m_server = std::make_unique<DevServerFixture>();
        WireguardPlugin::install();
        // One coroutine keeps the order: initialise, sign in, load the preferences, then change
        // one. The server is a parameter because a coroutine frame copies its parameters, whereas
        // captures stay in the lambda object.
        test_support::waitTask([](DevServerFixture* server) -> QCoro::Task<> {
            co_await Brain::instance().initialize();
            co_await Brain::instance().signIn(server->demoEmail(), server->demoPassword());
            co_await SettingsStore::instance().load();
            // With auto-connect off, opening the home's connection leaves the tunnel down, and
            // followsTheHome can bring it up itself.
            co_await SettingsStore::instance().setAutoConnect(false);
        }(m_server.get()));
    }

    void cleanup() {
        // The snack bar is a singleton that outlasts the window; a message left in it could show
        // up in the next test.
        SnackBar::instance().dismiss();
        m_fixture.reset();
    }

    void threatLook_data() {
        // An empty optional stands for a switch that has not been read yet, which differs from one
        // that is off.
        QTest::addColumn<std::optional<bool>>("setting");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QString>("subtitle");
        const QString off = QStringLiteral("Off — tap to turn back on");
        // Off wins over the tunnel: this row and the next expect the same look whether or not it
        // is active.
        QTest::newRow("off, active") << std::optional<bool>(false) << true << "Off" << Palette::textMuted
                                     << off;
        QTest::newRow("off, inactive")
            << std::optional<bool>(false) << false << "Off" << Palette::textMuted << off;
        QTest::newRow("on, active") << std::optional<bool>(true) << true << "On" << Palette::statusGood
                                    << "Protecting you";
        // A switch not yet read counts as on, so an empty optional with an active tunnel gives
        // "On" and "Protecting you", just as true does.
        QTest::newRow("unknown, active")
            << std::optional<bool>() << true << "On" << Palette::statusGood << "Protecting you";
        // On without a tunnel protects nothing yet, hence "Idle" and the hint to connect.
        QTest::newRow("on, inactive")
            << std::optional<bool>(true) << false << "Idle" << Palette::statusBusy << "Connect VPN to start";
        QTest::newRow("unknown, inactive")
            << std::optional<bool>() << false << "Idle" << Palette::statusBusy << "Connect VPN to start";
    }

    void threatLook() {
        QFETCH(std::optional<bool>, setting);
        QFETCH(bool, active);
        QFETCH(QString, badge);
        QFETCH(QRgb, color);
        QFETCH(QString, subtitle);
        // Compares badge, colour and subtitle as one value. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(ProductsScreenState::threatLook(setting, active),
                 (ProductsScreenState::ThreatLook{badge, color, subtitle}));
    }

    // The row follows the home's switch and tunnel as they change, in the three states of the table.
    void followsTheHome() {
        test_support::waitTask(Brain::instance().setThreatProtection(true));
        HomeScreenState home;
        home.connection()->open();
        // The launch attempt has to be over before the test toggles, or the two could cross and
        // toggle() might act on a different stage.
        QTRY_VERIFY_WITH_TIMEOUT(home.connection()->autoConnectTried(), 5000);
        show(&home);
        QQuickItem* threat = row(QStringLiteral("threatRow"));
        QVERIFY(threat);
        // Both lambdas read the property afresh on each call, which is what lets the QTRY macros
        // poll them.
        const auto badge = [threat] { return threat->property("badgeText").toString(); };
        const auto subtitle = [threat] { return threat->property("subtitle").toString(); };

        // Not yet read, connected: protecting.
        QVERIFY(!home.threatProtection()->enabled().has_value());
        // The tunnel comes up while the home's switch is still unread, which is the "unknown,
        // active" row of the table.
        home.connection()->toggle();
        QTRY_VERIFY_WITH_TIMEOUT(home.connection()->isConnected(), 8000);
        // The badge is polled because the row follows the connection. threatLook returns its three
        // values together, so subtitle and colour are then compared without waiting.
        QTRY_COMPARE(badge(), QStringLiteral("On"));
        QCOMPARE(subtitle(), QStringLiteral("Protecting you"));
        QCOMPARE(threat->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::statusGood));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("products_on")));

        // Off, connected.
        home.threatProtection()->set(false);
        // Compared without a wait: the row has to change within set() itself.
        QCOMPARE(badge(), QStringLiteral("Off"));
        QCOMPARE(subtitle(), QStringLiteral("Off — tap to turn back on"));
        QCOMPARE(threat->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::textMuted));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("products_off")));

        // On, disconnected.
        home.threatProtection()->set(true);
        // The switch goes back on before the tunnel goes down; left off, the row would stay at
        // "Off" and not reach "Idle".
        disconnectTunnel(home);
        QTRY_COMPARE(badge(), QStringLiteral("Idle"));
        QCOMPARE(subtitle(), QStringLiteral("Connect VPN to start"));
        QCOMPARE(threat->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::statusBusy));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("products_idle")));
        // Takes the window down while home still exists, then leaves the account's switch on for
        // the tests that follow.
        m_fixture.reset();
        test_support::waitTask(Brain::instance().setThreatProtection(true));
    }

    void rowsLook() {
        HomeScreenState home;
        show(&home);
        // On Linux the kill switch is part of the suite.
        QVERIFY(!row(QStringLiteral("killSwitchUpcomingRow"))->isVisible());
        // Products that can be used have a glow and a fully opaque tile.
        for (const QString& name :
             {QStringLiteral("threatRow"), QStringLiteral("darkWebRow"), QStringLiteral("killSwitchRow")}) {
            QQuickItem* product = row(name);
            QVERIFY(product->findChild<QQuickItem*>(QStringLiteral("productGlow"))->isVisible());
            QCOMPARE(product->findChild<QQuickItem*>(QStringLiteral("productTile"))->opacity(), 1.0);
        }
        // The upcoming ones have no glow and a tile dimmed to 0.6, which is how a user tells them
        // apart before tapping.
        for (const QString& name : {QStringLiteral("dedicatedIpRow"), QStringLiteral("autoConnectRow")}) {
            QQuickItem* product = row(name);
            QVERIFY(!product->findChild<QQuickItem*>(QStringLiteral("productGlow"))->isVisible());
            QCOMPARE(product->findChild<QQuickItem*>(QStringLiteral("productTile"))->opacity(), 0.6);
        }
        QCOMPARE(row(QStringLiteral("darkWebRow"))->property("subtitle").toString(),
                 QStringLiteral("Check a password against billions of leaks."));
        QCOMPARE(row(QStringLiteral("darkWebRow"))->property("badgeText").toString(), QString());
        QCOMPARE(row(QStringLiteral("darkWebRow"))->property("tile").toList(),
                 ProductsScreenState::darkWebTile());

        // Hovering fills a row; the change animates to the faint fill.
        QQuickItem* dedicated = row(QStringLiteral("dedicatedIpRow"));
        auto* fill = dedicated->findChild<QQuickItem*>(QStringLiteral("productRowFill"));
        // Fully transparent at rest. This is checked before the pointer moves, so the fill seen
        // later must come from the hover.
        QCOMPARE(fill->property("color").value<QColor>().alpha(), 0);
        // The mouse event takes window coordinates. A row 300 wide and 60 high has its centre at
        // (150, 30) in its own terms, and mapToScene adds where the row sits in the window.
        const QPointF centre =
            dedicated->mapToScene(QPointF(dedicated->width() / 2, dedicated->height() / 2));
        QTest::mouseMove(m_fixture->window(), centre.toPoint());
        QTRY_COMPARE(fill->property("color").value<QColor>(), QColor::fromRgba(Palette::faintFill));
    }

    void upcomingRows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how"); // click, key, reader
        QTest::newRow("dedicated IP") << "dedicatedIpRow"
                                      << "click";
        QTest::newRow("auto-connect") << "autoConnectRow"
                                      << "key";
        // The same row as above, reached through the accessibility interface, so a key press and a
        // reader's press are held to the same result.
        QTest::newRow("auto-connect, by a screen reader") << "autoConnectRow"
                                                          << "reader";
    }

    // Every upcoming product says the same and opens nothing.
    void upcomingRows() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        HomeScreenState home;
        show(&home);
        // The spies are made after show(), so opening the window adds nothing to the counts below.
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        QQuickItem* product = row(name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(product);
        // A screen reader must find a button that carries the row's visible title, even though the
        // product is not there yet.
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), product->property("title").toString());
        if (how == QLatin1String("click")) {
            clickRow(m_fixture->window(), product);
        } else if (how == QLatin1String("key")) {
            // Key events go to the item with active focus, so the row has to have it before Return
            // is sent.
            product->forceActiveFocus();
            QTest::keyClick(m_fixture->window(), Qt::Key_Return);
        } else {
            QVERIFY(accessiblePress(product));
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(),
                 QStringLiteral("Coming soon — we'll email you when it lands."));
        QCOMPARE(shown.at(0).at(1).value<SnackBar::Look>(), SnackBar::Neutral);
        // An upcoming row gives a selection click; rows that open a page give a light impact, as
        // pagesOpenedHere expects.
        QCOMPARE(test_support::signalValues<Kind>(feedback), QList<Kind>{Kind::SelectionClick});
        QCOMPARE(opened.size(), 0);
        // Depth 1 is the products view alone, so no page was pushed.
        QCOMPARE(Navigator::instance().depth(), 1);
        // One of the three ways is enough for the pictures, and the bar has to settle before they
        // are taken.
        if (how == QLatin1String("click")) {
            QVERIFY(snackBarSettled(*m_fixture));
            QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("products_snack_bar")));
        }
    }

    // On Linux the kill switch row says whether the switch is on and opens the settings page.
    void killSwitchRow() {
        HomeScreenState home;
        show(&home);
        QQuickItem* product = row(QStringLiteral("killSwitchRow"));
        QVERIFY(product->isVisible());
        QCOMPARE(product->property("subtitle").toString(),
                 QStringLiteral("Block traffic if the tunnel ever drops."));
        // Starts at "Off" because the tests that turn the shared switch on also turn it off at
        // their end.
        QCOMPARE(product->property("badgeText").toString(), QStringLiteral("Off"));
        QCOMPARE(product->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::textMuted));
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(true));
        // No polling: once the task has ended the row must already show the new value, which it
        // takes from the switch and not from the home.
        QCOMPARE(product->property("badgeText").toString(), QStringLiteral("On"));
        QCOMPARE(product->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::statusGood));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("products_kill_switch_on")));
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        QVERIFY(accessiblePress(product));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<Route::Name>(), Route::Settings);
        // Closes the settings page again before the shared switch is put back.
        QVERIFY(Navigator::instance().pop());
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(false));
    }

    // On over a tunnel that routes only its pool, the row's badge turns amber and a note says why
    // the switch guards nothing; it goes with that tunnel.
    void killSwitchRowOverASplitTunnel() {
        HomeScreenState home;
        show(&home);
        QQuickItem* product = row(QStringLiteral("killSwitchRow"));
        auto* note = product->findChild<QQuickItem*>(QStringLiteral("productRowNote"));
        QVERIFY(note);
        // On without any tunnel is a normal state, so the note must still be hidden here.
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(true));
        QVERIFY(!note->isVisible());
        const QString split = QStringLiteral("[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\n"
                                             "Endpoint = 127.0.0.1:51820\nAllowedIPs = 10.232.0.0/24\n");
        test_support::waitTask(VpnService::instance().connect(QStringLiteral("127.0.0.1:51820"), split));
        // The row learns of the new tunnel through events, so the note is polled for.
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(),
                 QStringLiteral("The kill switch needs a tunnel that carries all your traffic."));
        // The badge text stays "On", since the switch itself has not changed; the amber colour and
        // the note carry the warning.
        QCOMPARE(product->property("badgeText").toString(), QStringLiteral("On"));
        QCOMPARE(product->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::statusBusy));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("products_kill_switch_unguarded")));
        test_support::waitTask(VpnService::instance().disconnect());
        QTRY_VERIFY(!note->isVisible());
        // With the split tunnel gone the switch is still on, and the badge returns to green
        // without anyone touching it.
        QCOMPARE(product->property("badgeColor").value<QColor>(), QColor::fromRgba(Palette::statusGood));
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(false));
    }

    void pagesOpenedHere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Route::Name>("route");
        QTest::newRow("Threat Protection") << "threatRow" << Route::ThreatProtection;
        // The monitor's page goes by the route Security, not by a route named after the product.
        QTest::newRow("Dark Web Monitor") << "darkWebRow" << Route::Security;
    }

    // A row opens its product as a page of its own; a change made there shows once it closes.
    void pagesOpenedHere() {
        QFETCH(QString, name);
        QFETCH(Route::Name, route);
        test_support::waitTask(Brain::instance().setThreatProtection(true));
        HomeScreenState home;
        home.threatProtection()->load();
        // The home must hold "on" before the page opens; otherwise the change to "Off" at the end
        // could not be told from a first read.
        QTRY_COMPARE_WITH_TIMEOUT(home.threatProtection()->enabled(), std::optional<bool>(true), 5000);
        show(&home);
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        clickRow(m_fixture->window(), row(name));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<Route::Name>(), route);
        QCOMPARE(test_support::signalValues<Kind>(feedback), QList<Kind>{Kind::LightImpact});
        // The products view and the page pushed above it make a depth of 2.
        QCOMPARE(Navigator::instance().depth(), 2);
        auto* page = Navigator::instance().stackView()->property("currentItem").value<QQuickItem*>();
        // The same kind of screen is a section in the home and a page here, and show() expects the
        // opposite value for the section.
        QCOMPARE(page->property("embedded").toBool(), false);

        // What the opened page changes is the account's switch.
        test_support::waitTask(Brain::instance().setThreatProtection(false));
        // The home has not read the account again, so with no tunnel the row still says "Idle"
        // although the account's switch is now off.
        QCOMPARE(row(QStringLiteral("threatRow"))->property("badgeText").toString(), QStringLiteral("Idle"));
        QVERIFY(Navigator::instance().pop());
        // Closing the page makes the home read the switch again. That value arrives later, so the
        // badge is given up to 5 seconds to become "Off".
        QTRY_COMPARE_WITH_TIMEOUT(row(QStringLiteral("threatRow"))->property("badgeText").toString(),
                                  QStringLiteral("Off"), 5000);
        QCOMPARE(home.threatProtection()->enabled(), std::optional<bool>(false));
        // Later tests share this account, so its switch is turned back on.
        test_support::waitTask(Brain::instance().setThreatProtection(true));
    }
};

QTEST_MAIN(ProductsScreenTest)
#include "tst_products_screen.moc"
