// The settings page, real QML and state, opened by its route in a window like the app root's,
// against a scripted product web site.
#include "page_window.h"

#include "build_config.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "platform/feedback.h"
#include "platform/log.h"
#include "platform/log_sink.h"
#include "platform/package_info.h"
#include "platform/settings_store.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "settings/diagnostics_report.h"
#include "settings/settings_screen_state.h"
#include "settings/update_service.h"
#include "support/accessibility_walk.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"
#include "ui/dialogs.h"
#include "ui/snack_bar.h"
#include "ui/theme.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace testing;
using Kind = Feedback::Kind;

// Drives the settings page by click, key and accessibility press, and checks its rows, switches,
// links, diagnostics text and update check. openPage() loads a window and opens the page by its
// route; page() then finds it on top of the navigator's stack, and state(), item() and subtitle()
// all read from it. Update tests script the site's /version.json before they tap the row.
// Preferences, the kill switch and the VPN service are singletons that outlast a test, while
// cleanup() clears just the snack bar and the window, so tests set or restore the values they
// depend on.
class SettingsScreenTest : public QObject {
    Q_OBJECT

private:
    // Holds the preferences and the simulated tunnel's folder. Being declared first, it is
    // destroyed after the server and the window.
    QTemporaryDir m_home;
    // The product web site for the run. One test points the site variable at another server for a
    // while and then back at this one.
    ScriptedServer m_site;
    std::unique_ptr<QmlFixture> m_fixture;

    // Returns whatever is on top of the stack. Once the settings page has been popped this is a
    // different item, so the helpers below are for use while the page is open.
    QQuickItem* page() const {
        return Navigator::instance().stackView()->property("currentItem").value<QQuickItem*>();
    }
    // The state goes away with its page. A pointer kept across a pop needs a QPointer, as the test
    // that closes the page during a check has.
    SettingsScreenState* state() const {
        return page()->property("screenState").value<SettingsScreenState*>();
    }
    // Gives null for an unknown name, and subtitle() dereferences the result, so a misspelt row
    // name ends in a crash there and not in a failed comparison.
    QQuickItem* item(const char* name) const { return page()->findChild<QQuickItem*>(QLatin1String(name)); }
    QString subtitle(const char* row) const { return item(row)->property("subtitle").toString(); }

    // Each call starts from a new window, where the page becomes the second entry of the stack;
    // the depth of 2 confirms that it was pushed and did not replace the first.
    void openPage() {
        m_fixture = std::make_unique<QmlFixture>();
        QVERIFY(m_fixture->loadInline(pageWindowQml));
        QVERIFY(Navigator::instance().open(Route::Settings));
        QCOMPARE(Navigator::instance().depth(), 2);
        QCOMPARE(page()->objectName(), QStringLiteral("settingsScreen"));
        // Taps reach the page once it has slid in.
        QTRY_VERIFY(!Navigator::instance().stackView()->property("busy").toBool());
    }

    // Requests logged by earlier tests are dropped too, because the tests expect an exact count of
    // 1.
    void scriptManifest(int status, const QByteArray& body) {
        m_site.script("GET", "/version.json", ScriptedServer::json(status, body));
        m_site.clearRequests();
    }

    // Taps "Check for updates" and waits until the manifest has been asked for.
    void tapCheck() {
        clickRow(m_fixture->window(), item("updateRow"));
        // Relies on scriptManifest() having cleared the log: with an older request still counted,
        // one tap would give 2 and the wait would run out.
        QTRY_COMPARE_WITH_TIMEOUT(m_site.requestsTo("/version.json").size(), 1, 5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // The test windows show what the screens post, as the app root's does.
        SnackBar::instance().showNotices(*this);
        // The variables are set before the preferences are loaded, so the user's own configuration
        // is neither read nor written.
        qputenv("HOME", m_home.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("PELMORA_SITE_URL", m_site.baseUrl().toUtf8());
        AppIdentity::apply();
        // Links are not launched, so no browser or mail program starts during the run; the opened
        // signal still tells which address was asked for.
        UrlOpener::instance().setLaunching(false);
        test_support::waitTask(SettingsStore::instance().load());
    }

    void cleanup() {
        // The snack bar outlives the window, and a message left in it could be taken for one of
        // the next test.
        SnackBar::instance().dismiss();
        m_fixture.reset();
    }

    // The expected version is joined from string macros while compiling: a name of 2.1 and a build
    // number of 12 would give "2.1 (12)".
    void rowsTextsAndVersion() {
        // The version line starts with its stand-in and takes the package information once it is read.
        const QString version = QStringLiteral(PELMORA_VERSION_NAME " (" PELMORA_BUILD_NUMBER ")");
        {
            // A state of its own, without a window, makes the first value observable. It is read
            // before the event loop runs, and the wait after it lets the package information
            // arrive.
            SettingsScreenState made;
            QCOMPARE(made.versionText(), QStringLiteral("1.0.0"));
            QTRY_COMPARE(made.versionText(), version);
        }
        openPage();
        // No wait is needed, since the information was read in the block above and a page opened
        // now starts with it.
        QCOMPARE(state()->versionText(), version);
        QCOMPARE(subtitle("aboutRow"),
                 QStringLiteral("Version ") + version + QStringLiteral("\nMade with care by Brantlow."));
        QCOMPARE(subtitle("supportRow"), AppSettings::instance().supportEmail());
        QCOMPARE(subtitle("rateRow"), QStringLiteral("Enjoying Pelmora? Leave a review on %1.")
                                          .arg(QUrl(AppSettings::instance().storeUrl()).host()));
        QCOMPARE(subtitle("updateRow"), QStringLiteral("Make sure you have the latest version."));
        QVERIFY(!item("footer")->property("text").toString().isEmpty());

        // Rows with an action are buttons with a hand pointer (a row with a switch a check box); the
        // version row is text.
        for (const char* name : {"autoConnectRow", "shareRow", "rateRow", "supportRow", "privacyRow",
                                 "termsRow", "diagnosticsRow", "updateRow", "aboutRow"}) {
            QQuickItem* row = item(name);
            QVERIFY2(row, name);
            // qstrcmp returns 0 for equal strings, so this is false for the version row and true
            // for the rest.
            const bool actionable = qstrcmp(name, "aboutRow") != 0;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), name);
            const QAccessible::Role role = qstrcmp(name, "autoConnectRow") == 0 ? QAccessible::CheckBox
                                           : actionable                         ? QAccessible::Button
                                                                                : QAccessible::StaticText;
            QCOMPARE(accessible->role(), role);
            QObject* hover = nullptr;
            // Qt keeps the hover handler's class out of its public headers, so it is recognised by
            // its class name among the row's children.
            for (QObject* child : row->children())
                if (child->inherits("QQuickHoverHandler")) hover = child;
            QVERIFY2(hover, name);
            // The arrow on the version row tells the user that a tap does nothing there.
            QCOMPARE(hover->property("cursorShape").value<Qt::CursorShape>(),
                     actionable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_idle")));

        // The back button closes the page.
        QQuickItem* back = nullptr;
        // The back button is looked up by the value of its name property, not by object name. The
        // search covers all items of the page and keeps the last match.
        for (QQuickItem* candidate : page()->findChildren<QQuickItem*>())
            if (candidate->property("name").toString() == QLatin1String("Back")) back = candidate;
        QVERIFY(back);
        clickCentre(m_fixture->window(), back);
        // Closing leaves the first entry of the stack, so the depth goes from 2 to 1.
        QTRY_COMPARE(Navigator::instance().depth(), 1);
    }

    void copiesDiagnosticsWithoutSecrets() {
        // The sink has to be in place before the next message is logged, or the report would have
        // no such line to show.
        LogSink::install();
        const Sensitive token(QStringLiteral("session-token-7f3a9c"));
        // reveal() puts the bare token into the message, so the redaction checked below has to
        // happen on the way through the log. Without noquote() Qt would put quotes around the
        // strings and the expected line would not match.
        qCInfo(lcSettings).noquote() << "restored" << token.reveal() << "for anna@example.org";
        openPage();
        // Emptied first, so text from an earlier copy cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        clickRow(m_fixture->window(), item("diagnosticsRow"));
        // The confirmation is polled for, and it marks the point from which the clipboard can be
        // read.
        QTRY_COMPARE(SnackBar::instance().text(), DiagnosticsReport::copiedText());
        QCOMPARE(feedback.size(), 1);
        const QString copied = QGuiApplication::clipboard()->text();
        // The version line must come first and end in a line break; on failure the whole report is
        // printed.
        QVERIFY2(copied.startsWith(PackageInfo::instance().versionLine() + u'\n'), qPrintable(copied));
        QVERIFY(copied.contains(QStringLiteral("\nDesktop: ")));
        QVERIFY(copied.contains(QStringLiteral("\nTunnel: ")));
        // Both the token and the mail address are replaced, while the category and the words
        // around them stay readable.
        QVERIFY(copied.contains(QStringLiteral("pelmora.settings: restored <redacted> for <redacted>\n")));
        // The line above could match while the token appeared elsewhere in the report, so the
        // whole text is searched as well.
        QVERIFY(!copied.contains(token.reveal()));
        QVERIFY(!copied.contains(QStringLiteral("anna@")));
    }

    void autoConnect_data() {
        QTest::addColumn<QString>("how"); // switch, row, reader (accessibility press on the row)
        QTest::newRow("switch") << "switch";
        QTest::newRow("row") << "row";
        QTest::newRow("reader") << "reader";
    }

    void autoConnect() {
        QFETCH(QString, how);
        // Starts from on, which makes the first press below turn it off and the second turn it on
        // again.
        test_support::waitTask(SettingsStore::instance().setAutoConnect(true));
        openPage();
        auto* toggle = item("autoConnectSwitch");
        QVERIFY(toggle);
        // The row and its switch are one check box to a reader.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item("autoConnectRow"));
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::CheckBox);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Auto-connect on launch"));
        QVERIFY(accessible->state().checkable);
        QVERIFY(accessible->state().checked);

        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        // Two presses, each of which must flip the value exactly once. If a click on the switch
        // were also handled by the row, the value would flip twice and end where it began.
        for (const bool expected : {false, true}) {
            if (how == QLatin1String("switch")) {
                item("autoConnectRow")->forceActiveFocus();
                clickCentre(m_fixture->window(), toggle);
            } else if (how == QLatin1String("row")) {
                clickRow(m_fixture->window(), item("autoConnectRow"));
            } else {
                QVERIFY(accessiblePress(item("autoConnectRow")));
            }
            // Shown at once, before the store has written it.
            QCOMPARE(state()->autoConnect(), expected);
            // The drawn switch, the check box a reader sees and the store must agree with the
            // page's state after each press, without a wait.
            QCOMPARE(toggle->property("checked").toBool(), expected);
            QCOMPARE(accessible->state().checked, expected);
            QCOMPARE(SettingsStore::instance().autoConnect(), expected);
        }
        // One feedback for each of the two presses; a press handled twice would show here as well.
        QCOMPARE(feedback.size(), 2);
        QCOMPARE(feedback.at(0).at(0).value<Kind>(), Kind::SelectionClick);

        // The page read the value once: a change made elsewhere meanwhile does not show.
        test_support::waitTask(SettingsStore::instance().setAutoConnect(false));
        // The second press left the page at on, and it stays there although the store now says
        // off.
        QCOMPARE(state()->autoConnect(), true);
    }

    // A row with a switch is one Tab stop and one check box; the page has no gap for a reader.
    void switchRowsAreOneStop() {
        openPage();
        // Looks at the whole window, and a failure lists each gap on a line of its own.
        const QStringList gaps = accessibilityGaps(m_fixture->window());
        QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(u'\n')));
        QQuickItem* first = item("autoConnectRow");
        first->forceActiveFocus();
        QStringList stops;
        // Tabs through the page until focus is back at the first row. The limit of 40 ends the
        // loop if focus does not come round.
        for (int i = 0; i < 40; ++i) {
            QQuickItem* focused = m_fixture->window()->activeFocusItem();
            QVERIFY(focused);
            // Focus must rest on the row, not on the switch inside it, or one setting would take
            // two Tab stops.
            QVERIFY2(!focused->inherits("QQuickSwitch"), qPrintable(focused->objectName()));
            // The name is noted before Tab is pressed, and the loop ends as soon as focus returns,
            // so the first row is noted once and not a second time.
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused))
                stops << node->text(QAccessible::Name);
            QTest::keyClick(m_fixture->window(), Qt::Key_Tab);
            if (m_fixture->window()->activeFocusItem() == first) break;
        }
        for (const QString& name :
             {QStringLiteral("Auto-connect on launch"), QStringLiteral("Notifications"),
              QStringLiteral("Keep running in the status area when the window is closed"),
              QStringLiteral("Start Pelmora VPN when you log in")})
            QCOMPARE(stops.count(name), 1);
        for (const char* name : {"autoConnectRow", "notificationsRow", "keepRunningRow", "startAtLoginRow"}) {
            QAccessibleInterface* row = QAccessible::queryAccessibleInterface(item(name));
            QCOMPARE(row->role(), QAccessible::CheckBox);
            QVERIFY2(row->state().checkable, name);
        }
    }

    // The kill switch's row: on and off as the switch says, and refused over a split tunnel.
    void killSwitch() {
        // initTestCase() sets up no tunnel, so the tests that need one choose the simulated
        // backend and its folder before they install the plugin.
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_home.filePath(QStringLiteral("tunnel")).toUtf8());
        WireguardPlugin::install();
        openPage();
        QQuickItem* row = item("killSwitchRow");
        QVERIFY(row && row->isVisible());
        QCOMPARE(subtitle("killSwitchRow"),
                 QStringLiteral("Block internet traffic if the VPN drops unexpectedly."));
        auto* toggle = item("killSwitchSwitch");
        // Expects the shared switch to be off, which is why each test that turns it on turns it
        // off again.
        QCOMPARE(toggle->property("checked").toBool(), false);
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_kill_switch_off")));
        clickRow(m_fixture->window(), row);
        // The drawn switch moves with the click itself, while the setting behind it follows later
        // and is polled for.
        QCOMPARE(toggle->property("checked").toBool(), true);
        QTRY_VERIFY(KillSwitchSetting::instance().enabled());
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_kill_switch_on")));
        // A press through the accessibility interface turns it off again, so the refusal below
        // starts from off.
        QVERIFY(accessiblePress(row));
        QTRY_VERIFY(!KillSwitchSetting::instance().enabled());

        // With a tunnel up that routes only its pool, turning it on is refused and it goes back.
        const QString split = QStringLiteral("[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\n"
                                             "Endpoint = 127.0.0.1:51820\nAllowedIPs = 10.232.0.0/24\n");
        test_support::waitTask(VpnService::instance().connect(QStringLiteral("127.0.0.1:51820"), split));
        // Made after the tunnel is up, so that only a message caused by the click is counted.
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        clickRow(m_fixture->window(), row);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(),
                 QStringLiteral("The kill switch needs a tunnel that carries all your traffic."));
        // The switch may show on for a moment before the refusal comes back, so its return to off
        // is polled for.
        QTRY_COMPARE(toggle->property("checked").toBool(), false);
        QVERIFY(!KillSwitchSetting::instance().enabled());
        QVERIFY(snackBarSettled(*m_fixture));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_kill_switch_refused")));
        // A split tunnel left up would make the note in the next test visible from the start.
        test_support::waitTask(VpnService::instance().disconnect());
    }

    // On before a tunnel that routes only its pool came up, the switch guards nothing: its row
    // says so beside the switch until that tunnel goes.
    void killSwitchOverASplitTunnel() {
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_home.filePath(QStringLiteral("tunnel")).toUtf8());
        WireguardPlugin::install();
        // On before the page opens, so that the switch is drawn on from the start.
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(true));
        openPage();
        auto* note = item("killSwitchRow")->findChild<QQuickItem*>(QStringLiteral("blockRowNote"));
        QVERIFY(note);
        // The switch is on but there is no tunnel yet, and that alone is no reason for the note.
        QVERIFY(!note->isVisible());
        const QString split = QStringLiteral("[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\n"
                                             "Endpoint = 127.0.0.1:51820\nAllowedIPs = 10.232.0.0/24\n");
        // The reverse order of the refusal in killSwitch: the switch came first here, so
        // connecting goes ahead and the switch stays on.
        test_support::waitTask(VpnService::instance().connect(QStringLiteral("127.0.0.1:51820"), split));
        QCOMPARE(item("killSwitchSwitch")->property("checked").toBool(), true);
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(),
                 QStringLiteral("The kill switch needs a tunnel that carries all your traffic."));
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_kill_switch_unguarded")));
        test_support::waitTask(VpnService::instance().disconnect());
        // The note belongs to the tunnel and not to the switch, so it must go while the switch is
        // still on.
        QTRY_VERIFY(!note->isVisible());
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(false));
    }

    // "Block when the app is not running": only with the switch on, and kept in the
    // preferences for the next run.
    void persistentKillSwitch() {
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_home.filePath(QStringLiteral("tunnel")).toUtf8());
        WireguardPlugin::install();
        openPage();
        QQuickItem* row = item("persistentKillSwitchRow");
        auto* toggle = item("persistentKillSwitchSwitch");
        QVERIFY(row && row->isVisible() && toggle);
        QCOMPARE(row->property("title").toString(), QStringLiteral("Block when the app is not running"));
        QCOMPARE(toggle->property("checked").toBool(), false);
        // Without the kill switch itself there is nothing to keep, so the row is disabled.
        QVERIFY(!row->isEnabled());
        clickRow(m_fixture->window(), row);
        // The click above landed on a disabled row and must not have reached the setting.
        QVERIFY(!KillSwitchSetting::instance().persistent());

        clickRow(m_fixture->window(), item("killSwitchRow"));
        QTRY_VERIFY(KillSwitchSetting::instance().enabled());
        // The row is enabled as soon as the kill switch reports that it is on.
        QVERIFY(row->isEnabled());
        clickRow(m_fixture->window(), row);
        QCOMPARE(toggle->property("checked").toBool(), true);
        QTRY_VERIFY(KillSwitchSetting::instance().persistent());
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_kill_switch_persistent")));
        // A second object that shares nothing with the singleton but the preferences stands for
        // the next run; after load() it must know the choice.
        KillSwitchSetting restarted;
        test_support::waitTask(restarted.load());
        QVERIFY(restarted.persistent());
        QVERIFY(restarted.flags().persistent);

        // This time the switch inside the row is pressed and not the row, and it must lead to the
        // same setting.
        QVERIFY(accessiblePress(toggle));
        QTRY_VERIFY(!KillSwitchSetting::instance().persistent());
        QCOMPARE(toggle->property("checked").toBool(), false);
        test_support::waitTask(KillSwitchSetting::instance().setEnabled(false));
        // Turning the kill switch off disables the row again, which is how the test began.
        QTRY_VERIFY(!row->isEnabled());
    }

    void autoConnectSurvivesARestart() {
        // Stored as off first, so an "on" read after the restart can only come from the click.
        test_support::waitTask(SettingsStore::instance().setAutoConnect(false));
        openPage();
        clickRow(m_fixture->window(), item("autoConnectRow"));
        QCOMPARE(state()->autoConnect(), true);
        // A new store over the same preferences, as in the next run, reads what the page stored.
        SettingsStore restarted;
        test_support::waitTask(restarted.load());
        QCOMPARE(restarted.autoConnect(), true);
    }

    void linkRows_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("how"); // click, key, reader
        QTest::addColumn<QByteArray>("url");
        // The address is asked from the running server when the rows are built, because the
        // privacy and terms pages lie under it.
        const QByteArray site = m_site.baseUrl().toUtf8();
        // Built with the same call that makes a mail link, so this row checks which link is
        // opened; the wording is compared with a literal in linkRows().
        const QByteArray share =
            Share::mailUrl(SettingsScreenState::shareText(), QStringLiteral("Pelmora VPN")).toEncoded();
        QTest::newRow("tell a friend") << "shareRow"
                                       << "click" << share;
        // The query goes in front of the fragment, so #download stays at the end of the address.
        QTest::newRow("rate") << "rateRow"
                              << "key" << QByteArray("https://pelmora.example/?action=write-review#download");
        // The space in the subject appears as %20 because the test compares encoded addresses.
        QTest::newRow("support") << "supportRow"
                                 << "reader"
                                 << "mailto:" + AppSettings::instance().supportEmail().toUtf8() +
                                        "?subject=Pelmora%20VPN%20support";
        QTest::newRow("privacy") << "privacyRow"
                                 << "click" << site + "/privacy";
        QTest::newRow("terms") << "termsRow"
                               << "key" << site + "/terms";
    }

    void linkRows() {
        QFETCH(QString, row);
        QFETCH(QString, how);
        QFETCH(QByteArray, url);
        openPage();
        // The spies are made after the page has opened, so the counts belong to the one press
        // below.
        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        QSignalSpy shared(&Share::instance(), &Share::shared);
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        QQuickItem* target = item(row.toLatin1().constData());
        QVERIFY(target);
        if (how == QLatin1String("click")) {
            clickRow(m_fixture->window(), target);
        } else if (how == QLatin1String("key")) {
            // Space goes to the item with focus, so the row takes it first.
            target->forceActiveFocus();
            QTest::keyClick(m_fixture->window(), Qt::Key_Space);
        } else {
            QVERIFY(accessiblePress(target));
        }
        QCOMPARE(opened.size(), 1);
        // Compared in encoded form, which also catches a space or sign that was escaped
        // differently.
        QCOMPARE(opened.at(0).at(0).toUrl().toEncoded(), url);
        QCOMPARE(feedback.size(), 1);
        QCOMPARE(feedback.at(0).at(0).value<Kind>(), Kind::SelectionClick);
        // Sharing is announced for the first row alone; the others open their link without it.
        QCOMPARE(shared.size(), row == QLatin1String("shareRow") ? 1 : 0);
        if (!shared.isEmpty()) {
            QCOMPARE(
                shared.at(0).at(0).toString(),
                QStringLiteral("Check out Pelmora VPN — a private, fast VPN that blocks ads, trackers and "
                               "scam sites. ") +
                    m_site.baseUrl());
            QCOMPARE(shared.at(0).at(1).toString(), QStringLiteral("Pelmora VPN"));
        }
    }

    // The two desktops the rules know: macOS as the product has it, Linux with its departures.
    void desktops_data() {
        QTest::addColumn<Desktop>("desktop");
        QTest::addColumn<QString>("rateSubtitle");
        QTest::addColumn<Share::Medium>("medium");
        QTest::newRow("macOS") << Desktop::MacOS << "Enjoying Pelmora? Leave a review on the App Store."
                               << Share::Medium::Sheet;
        QTest::newRow("Linux") << Desktop::Linux << "Enjoying Pelmora? Leave a review on apps.example.com."
                               << Share::Medium::Mail;
    }

    void desktops() {
        QFETCH(Desktop, desktop);
        QFETCH(QString, rateSubtitle);
        QFETCH(Share::Medium, medium);
        // On macOS the text names the App Store whatever the address says; on Linux it takes the
        // host, here apps.example.com.
        QCOMPARE(
            SettingsScreenState::rateSubtitle(desktop, QStringLiteral("https://apps.example.com/app/id1")),
            rateSubtitle);
        QCOMPARE(Share::medium(desktop), medium);
        // Expects the desktop under the test to share by mail, so this line holds on Linux and not
        // on macOS.
        QCOMPARE(Share::medium(runningDesktop()), Share::Medium::Mail);
    }

    void reviewUrl_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QByteArray>("review");
        // The parameter is inserted before the fragment: /#download becomes
        // /?action=write-review#download.
        QTest::newRow("with a fragment")
            << "https://pelmora.example/#download"
            << QByteArray("https://pelmora.example/?action=write-review#download");
        // A query that is already there is kept, and the new parameter is joined to it with an
        // ampersand: ?mt=8 becomes ?mt=8&action=write-review.
        QTest::newRow("with a query")
            << "https://apps.example.com/app/id1?mt=8"
            << QByteArray("https://apps.example.com/app/id1?mt=8&action=write-review");
        QTest::newRow("plain") << "https://apps.example.com/app/id1"
                               << QByteArray("https://apps.example.com/app/id1?action=write-review");
    }

    void reviewUrl() {
        QFETCH(QString, store);
        QFETCH(QByteArray, review);
        QCOMPARE(SettingsScreenState::reviewUrl(store).toEncoded(), review);
    }

    void upToDate_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Build 1 is not newer than the running one. The next two rows are failed checks, one by
        // its status and one by a body that cannot be parsed.
        QTest::newRow("current") << 200 << QByteArray("{\"linux\": {\"latest_build\": 1}}");
        QTest::newRow("not found") << 404 << QByteArray("{}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    }

    // No update, or a check that failed, says the same; two quick taps make one check.
    void upToDate() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        scriptManifest(status, body);
        openPage();
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        QQuickItem* row = item("updateRow");
        clickRow(m_fixture->window(), row);
        // The check has begun by the time the click returns, so the busy look is compared without
        // a wait.
        QVERIFY(state()->checking());
        QCOMPARE(subtitle("updateRow"), QStringLiteral("Checking…"));
        QVERIFY(item("updateSpinner")->isVisible());
        // The second tap and the direct call after it both arrive while the check runs, and both
        // must be ignored.
        clickRow(m_fixture->window(), row);
        state()->checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 8000);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("You're on the latest version of Pelmora."));
        QCOMPARE(shown.at(0).at(1).value<SnackBar::Look>(), SnackBar::Neutral);
        // Three attempts led to one request, and likewise to one feedback below, so ignored taps
        // give no sign either.
        QCOMPARE(m_site.requestsTo("/version.json").size(), 1);
        QCOMPARE(feedback.size(), 1);
        QVERIFY(!state()->checking());
        QVERIFY(!item("updateSpinner")->isVisible());
        QCOMPARE(subtitle("updateRow"), QStringLiteral("Make sure you have the latest version."));
        QVERIFY(!Dialogs::instance().isOpen());
        // The three rows end in the same message, so one of them is enough for the pictures.
        if (QTest::currentDataTag() == QLatin1String("current")) {
            QVERIFY(snackBarSettled(*m_fixture));
            QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_snack_bar")));
        }
    }

    void updateDialog_data() {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("answer"); // download, later, escape
        QTest::addColumn<QString>("shot");
        // Stands in the dialog whenever the manifest has no usable notes.
        const QString fallback = QStringLiteral(
            "A newer version of Pelmora is available. Download it for the latest fixes and protection.");
        // Without latest_name the title has no version in brackets. This row has a link of its
        // own, which the download must open.
        QTest::newRow("no name")
            << QByteArray("{\"linux\": {\"latest_build\": 12, \"url\": \"https://dl.example/p\"}}")
            << "Update available" << fallback << "download"
            << "settings_dialog";
        // Notes of three spaces count as no notes, so the standard text is shown and not an empty
        // dialog.
        QTest::newRow("named, blank notes")
            << QByteArray("{\"linux\": {\"latest_build\": 12, \"latest_name\": \"2.1\", \"notes\": \"   \"}}")
            << "Update available (v2.1)" << fallback << "later"
            << "settings_dialog_named";
        QTest::newRow("notes") << QByteArray("{\"linux\": {\"latest_build\": 12, \"latest_name\": \"2.1\", "
                                             "\"notes\": \"Faster connects.\"}}")
                               << "Update available (v2.1)"
                               << "Faster connects."
                               << "escape"
                               << "";
        // A min_build of 9 beside a latest build of 12 changes nothing the test can see: the
        // title, the text and the "Later" button are as in the other rows.
        QTest::newRow("mandatory")
            << QByteArray("{\"linux\": {\"latest_build\": 12, \"min_build\": 9, \"latest_name\": \"3.0\"}}")
            << "Update available (v3.0)" << fallback << "download"
            << "";
        // A link that is not a web link (here one that does not parse) is no link: the site's page opens.
        QTest::newRow("unparsable link")
            << QByteArray("{\"linux\": {\"latest_build\": 12, \"url\": \"http://[broken\"}}")
            << "Update available" << fallback << "download"
            << "";
    }

    void updateDialog() {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, answer);
        QFETCH(QString, shot);
        scriptManifest(200, manifest);
        openPage();
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        tapCheck();
        QTRY_VERIFY_WITH_TIMEOUT(Dialogs::instance().isOpen(), 8000);
        // The check is over once the dialog is open, so the row is not left busy behind it.
        QVERIFY(!state()->checking());
        QCOMPARE(Dialogs::instance().title(), title);
        QCOMPARE(Dialogs::instance().message(), body);
        QCOMPARE(Dialogs::instance().cancelLabel(), QStringLiteral("Later"));
        QCOMPARE(Dialogs::instance().confirmLabel(), QStringLiteral("Download"));
        QCOMPARE(Dialogs::instance().confirmLook(), Dialogs::Strong);

        auto* dialog = m_fixture->rootItem()->findChild<QObject*>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        // isOpen() speaks for the Dialogs object; the popup's own property turns true when it has
        // finished opening, and keys and pictures wait for that.
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* download = dialog->findChild<QQuickItem*>(QStringLiteral("confirmButton"));
        auto* later = dialog->findChild<QQuickItem*>(QStringLiteral("cancelButton"));
        QCOMPARE(download->property("labelColor").value<QColor>(), QColor::fromRgba(Palette::secondaryBlue));
        QCOMPARE(download->property("font").value<QFont>().weight(), QFont::Bold);
        if (!shot.isEmpty()) QVERIFY(shootBothSizes(*m_fixture, shot));

        // The keyboard reaches both buttons: "Download" has it first, Tab moves to "Later".
        QTRY_VERIFY(download->hasActiveFocus());
        if (answer == QLatin1String("download")) {
            QTest::keyClick(m_fixture->window(), Qt::Key_Return);
        } else if (answer == QLatin1String("later")) {
            // One Tab has to be enough to get from "Download" to "Later", and Space then presses
            // it.
            QTest::keyClick(m_fixture->window(), Qt::Key_Tab);
            QVERIFY(later->hasActiveFocus());
            QTest::keyClick(m_fixture->window(), Qt::Key_Space);
        } else {
            QTest::keyClick(m_fixture->window(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!Dialogs::instance().isOpen());
        // Escape closed the dialog, not the page under it.
        QCOMPARE(Navigator::instance().depth(), 2);
        const bool opens = answer == QLatin1String("download");
        // The link may open after the dialog has closed, so it is waited for when one is due.
        if (opens) QTRY_COMPARE(opened.size(), 1);
        // When no link is due there is nothing to wait for; handling the pending events gives one
        // opened by mistake the chance to be counted.
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens) {
            // The first row's own link is expected where the manifest has it; the mandatory and
            // unparsable rows fall back to the site's page.
            const QString expected = manifest.contains("dl.example") ? QStringLiteral("https://dl.example/p")
                                                                     : UpdateService::defaultDownloadUrl();
            QCOMPARE(opened.at(0).at(0).toUrl(), QUrl(expected));
        }
        // Finding an update is told by the dialog alone, without the message for being up to date.
        QVERIFY(shown.isEmpty());
    }

    // Closing the page while its check runs drops the answer: no snack bar, no dialog.
    void closingDuringACheckDropsTheAnswer() {
        // A second server that takes the request but holds back the reply, so the check stays open
        // until the test ends it. It is held by pointer because it has to go away midway.
        auto silent = std::make_unique<ScriptedServer>();
        ScriptedServer::Reply stall;
        stall.stall = true;
        silent->script("GET", "/version.json", stall);
        // Set before the page is opened, so the tap below asks this server and not the shared one.
        qputenv("PELMORA_SITE_URL", silent->baseUrl().toUtf8());
        openPage();
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        QSignalSpy dialogs(&Dialogs::instance(), &Dialogs::currentChanged);
        clickRow(m_fixture->window(), item("updateRow"));
        // Once the request has arrived the check is truly under way; closing any earlier might
        // test nothing.
        QTRY_COMPARE_WITH_TIMEOUT(silent->requestsTo("/version.json").size(), 1, 5000);
        QVERIFY(shootBothSizes(*m_fixture, QStringLiteral("settings_checking")));
        // Taken before the pop, since state() reads from the page on top. The pointer turns null
        // by itself when the state is destroyed.
        QPointer<SettingsScreenState> closed = state();
        QVERIFY(Navigator::instance().pop());
        QTRY_VERIFY(closed.isNull());
        // The site goes away: the check ends at once, as no update.
        silent.reset();
        // Points the variable back at the shared site, which the check below and the tests after
        // this one use.
        qputenv("PELMORA_SITE_URL", m_site.baseUrl().toUtf8());
        scriptManifest(200, "{\"linux\": {\"latest_build\": 1}}");
        // Waiting for a further check keeps the event loop running, so a late answer to the first
        // has time to arrive before the spies are read. Build 1 makes the result no update.
        QCOMPARE(test_support::waitTask(UpdateService::instance().check()).kind, UpdateKind::none);
        QCoreApplication::processEvents();
        // Neither a message nor a dialog may come from the closed page, although its check has
        // ended by now.
        QVERIFY(shown.isEmpty());
        QVERIFY(dialogs.isEmpty());
    }
};

QTEST_MAIN(SettingsScreenTest)
#include "tst_settings_screen.moc"
