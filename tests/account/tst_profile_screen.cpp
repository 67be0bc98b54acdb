// The profile screen and its dialogs, real QML and state, against an in-process devserver and the
// simulated tunnel.

#include "account/credentials_dialog_state.h"
#include "account/profile_screen_state.h"
#include "account_screens.h"
#include "backend/auth_client.h"
#include "backend/backend_client.h"
#include "backend/brain.h"
#include "database.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "platform/feedback.h"
#include "platform/url_opener.h"
#include "support/devserver_fixture.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "ui/theme.h"
#include "vpn/brain_vpn.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace testing;

namespace {

// Common password of the seeded accounts. settingAPassword changes it for kSetter and has to put
// it back, because credentialsByKeyboard signs in with it next.
const QString kPassword = QStringLiteral("a long pass phrase");
// This account has to keep its address for the whole run. The email_in_use row of savingFails
// needs it to belong to someone other than kTaker.
const QString kSetter = QStringLiteral("setter@pelmora.test");
const QString kNoAddress = QStringLiteral("noaddress@pelmora.test");
const QString kHalfway = QStringLiteral("halfway@pelmora.test");
const QString kTaker = QStringLiteral("taker@pelmora.test");
const QString kAsker = QStringLiteral("asker@pelmora.test");
const QString kLeaver = QStringLiteral("leaver@pelmora.test");
const QString kDeleter = QStringLiteral("deleter@pelmora.test");

} // namespace

// Drives the page through ScreenHost and checks the outcome in three places: the state object, the
// Brain singleton and the server's own records. Server and Brain live for the whole run, so a
// change made to an account is still there in later tests. Qt Test runs the slots in the order
// they are declared, and tests that take something away from an account therefore use one of their
// own.
class ProfileScreenTest : public QObject {
    Q_OBJECT

private:
    // Holds the home and tunnel directories named in initTestCase. It is declared before m_server,
    // so it is destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;
    // Both spies are made anew in init(), so a test or data row counts from zero.
    std::unique_ptr<QSignalSpy> m_feedback;
    std::unique_ptr<QSignalSpy> m_opened;

    // Reduces the recorded signals to their kinds in order. Comparing the whole list makes an
    // extra tap fail a test just as a missing one does.
    QList<Feedback::Kind> feedback() const {
        QList<Feedback::Kind> kinds;
        for (const QList<QVariant>& call : std::as_const(*m_feedback))
            kinds.append(call.at(0).value<Feedback::Kind>());
        return kinds;
    }

    QList<QUrl> openedUrls() const {
        QList<QUrl> urls;
        for (const QList<QVariant>& call : std::as_const(*m_opened))
            urls.append(call.at(0).toUrl());
        return urls;
    }

    // Signs out first, so a session left by an earlier test cannot satisfy the check at the end.
    // The password can be overridden to prove that a newly set one works.
    void signInAs(const QString& email, const QString& password = kPassword) {
        // The strings are parameters, not captures: parameters are copied into the coroutine frame
        // and stay valid across each co_await, whatever happens to the lambda object.
        test_support::waitTask([](QString email, QString password) -> QCoro::Task<> {
            co_await Brain::instance().signOut();
            co_await Brain::instance().signIn(email, password);
        }(email, password));
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(email));
    }

    // Signs in, then takes the address off the account, as an account made without one.
    void signInWithoutAddress(const QString& email) {
        // Signing in goes by address, so it has to happen while the account still has one.
        signInAs(email);
        // The id is looked up before the update, since the lookup needs the address that is about
        // to go.
        const std::optional<QString> id = m_server->userIdFor(email);
        QVERIFY(id);
        devserver::Database database(m_server->dataDir() + QStringLiteral("/devserver.sqlite3"));
        // This changes the server's database directly. The client still holds a session with the
        // old address, and refreshing that session is what makes currentEmail() empty. The account
        // cannot be signed in to by address afterwards, which is why savingFails uses a different
        // account for each row.
        database.exec(QStringLiteral("UPDATE users SET email = NULL WHERE id = ?1"), {*id});
        test_support::waitTask(Brain::instance().client().auth().refreshSession());
        QCOMPARE(Brain::instance().currentEmail(), std::nullopt);
    }

    // Returns null when the page does not open, so callers check the result before they use it.
    ProfileScreenState* open(ScreenHost& host) {
        return host.openPage(Route::Profile) ? host.state<ProfileScreenState>() : nullptr;
    }

    // Opens the credentials dialog from its row.
    CredentialsDialogState* openCredentials(ScreenHost& host, ProfileScreenState* state) {
        // Returns null if the row cannot be pressed or the dialog has not reported itself opened
        // within five seconds. Keys sent earlier could miss the dialog's fields. The returned
        // state belongs to the open dialog: state->credentials() is null again once it closes.
        if (!host.pressAccessible(QStringLiteral("Set a password"))) return nullptr;
        QObject* dialog = host.object(QStringLiteral("credentialsDialog"));
        if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000)) return nullptr;
        return state->credentials();
    }

    // Replaces what the field holds. Select-all and Backspace come before the typing, so text from
    // an earlier attempt is not kept in front of the new text.
    void typeInto(ScreenHost& host, const QString& field, const QString& text) {
        QVERIFY(host.click(field));
        host.press(Qt::Key_A, Qt::ControlModifier);
        host.press(Qt::Key_Backspace);
        host.typeKeys(text);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The environment is set before the identity, the server and Brain are first used, so that
        // what they read from it points into the temporary directory and at the simulated tunnel.
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("PELMORA_SESSION_STORE", "file");
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath(QStringLiteral("run")).toUtf8());
        AppIdentity::apply();
        DevServerFixture::Options options;
        // The accounts that are later tested without an address are seeded with one too, because
        // signInWithoutAddress has to sign in by it first.
        for (const QString& user : {kSetter, kNoAddress, kHalfway, kTaker, kAsker, kLeaver, kDeleter})
            options.users.emplace_back(user, kPassword);
        m_server = std::make_unique<DevServerFixture>(options);
        WireguardPlugin::install();
        test_support::waitTask(Brain::instance().initialize());
        // With launching off the opener still emits opened, and that signal is what openedUrls()
        // reads.
        UrlOpener::instance().setLaunching(false);
    }

    // Runs before each test function and again before each data row. Snack bars are shared by the
    // whole process, so one left over would otherwise show up in the next test.
    void init() {
        clearSnackBars();
        m_feedback = std::make_unique<QSignalSpy>(&Feedback::instance(), &Feedback::performed);
        m_opened = std::make_unique<QSignalSpy>(&UrlOpener::instance(), &UrlOpener::opened);
    }

    void rowsAndLinks() {
        signInAs(kSetter);
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        QVERIFY(host.accessible(QStringLiteral("Manage account"), QAccessible::Heading));
        QVERIFY(host.shown(QStringLiteral("profileBack")));
        QCOMPARE(host.item(QStringLiteral("addressRow"))->property("title").toString(), kSetter);
        QCOMPARE(host.item(QStringLiteral("addressRow"))->property("subtitle").toString(),
                 QStringLiteral("Signed in"));
        QCOMPARE(host.item(QStringLiteral("deleteRow"))->property("titleTone").value<QColor>(),
                 QColor::fromRgba(Palette::statusBad));
        // The address comes from the settings and not from a literal here. It must not be empty,
        // or the subtitle and mail link checks below would prove nothing.
        const QString support = AppSettings::instance().supportEmail();
        QVERIFY(!support.isEmpty());
        QCOMPARE(host.item(QStringLiteral("supportRow"))->property("subtitle").toString(), support);
        host.screenshots(QStringLiteral("profile"));

        // "Settings": a light tap, then the settings page over this one.
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        QVERIFY(host.pressAccessible(QStringLiteral("Settings")));
        QCOMPARE(feedback(), QList<Feedback::Kind>{Feedback::Kind::LightImpact});
        // The spy was made after the profile page had opened, so the one signal it holds is for
        // Settings.
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).value<Route::Name>(), Route::Settings);
        // The depth counts the first page, the profile and the settings: three. Popping the
        // settings brings the support row back within reach.
        QCOMPARE(Navigator::instance().depth(), 3);
        QVERIFY(Navigator::instance().pop());

        // "Help & support": a selection click and a new mail to support.
        m_feedback->clear();
        // The stack view is busy while a page transition runs. A click sent in that time could
        // miss a row that is still moving.
        QTRY_VERIFY(!Navigator::instance().stackView()->property("busy").toBool());
        QVERIFY(host.click(QStringLiteral("supportRow")));
        QCOMPARE(feedback(), QList<Feedback::Kind>{Feedback::Kind::SelectionClick});
        // The spaces in the subject are written as %20. The list covers the whole test so far, so
        // it also shows that the Settings row opened no link.
        QCOMPARE(openedUrls(), QList<QUrl>{QUrl(QStringLiteral("mailto:") + support +
                                                QStringLiteral("?subject=Pelmora%20VPN%20support"))});

        // The back control closes the page; the embedded form has none.
        QTRY_VERIFY(!Navigator::instance().stackView()->property("busy").toBool());
        QVERIFY(host.click(QStringLiteral("profileBack")));
        // The page closes with a transition, so the depth is polled and not read once.
        QTRY_COMPARE(Navigator::instance().depth(), 1);
        ScreenHost embedded;
        QVERIFY(embedded.openEmbedded(Route::Profile));
        // The back control is looked for twice, as an item on screen and as a button for assistive
        // technology, since hiding one does not prove the other is gone.
        QVERIFY(!embedded.shown(QStringLiteral("profileBack")));
        QVERIFY(!embedded.accessible(QStringLiteral("Back"), QAccessible::Button));
        embedded.screenshots(QStringLiteral("profile_embedded"));
    }

    void settingAPassword() {
        signInAs(kSetter);
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        CredentialsDialogState* dialog = openCredentials(host, state);
        QVERIFY(dialog);
        // The account has an address, so the dialog names it in the message, leaves out the
        // address input and puts the focus straight into the password field.
        QVERIFY(!dialog->needsEmail());
        QCOMPARE(host.text(QStringLiteral("credentialsMessage")),
                 QStringLiteral("Set a password for ") + kSetter + u'.');
        QVERIFY(!host.shown(QStringLiteral("credentialsEmailInput")));
        QTRY_VERIFY(host.focused(QStringLiteral("credentialsPasswordField")));
        QCOMPARE(
            host.item(QStringLiteral("credentialsPasswordField"))->property("passwordCharacter").toString(),
            QStringLiteral("•"));
        // Seven characters are too few; the error stays until the next try.
        host.typeKeys(QStringLiteral("seven c"));
        host.press(Qt::Key_Return);
        QCOMPARE(host.text(QStringLiteral("credentialsError")),
                 QStringLiteral("Use a password of at least 8 characters."));
        // This makes the text eight characters long, which would pass, yet the error has to
        // remain: the dialog judges the text when it is submitted, not while it is typed.
        host.typeKeys(QStringLiteral("x"));
        QVERIFY(host.shown(QStringLiteral("credentialsError")));
        host.screenshots(QStringLiteral("profile_credentials"));
        // Eight, spaces included and kept.
        const QString eight = QStringLiteral(" 8 char ");
        // The outer spaces count. If the dialog trimmed the text, "8 char" would be left with six
        // characters and be refused by the eight-character rule.
        typeInto(host, QStringLiteral("credentialsPasswordField"), eight);
        QVERIFY(host.click(QStringLiteral("credentialsSave")));
        // The dialog closes first and the snack bar follows when the save has finished, so the two
        // are waited for separately.
        QTRY_VERIFY(!state->credentials());
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 10000);
        QCOMPARE(snackBars.first().at(0).toString(),
                 QStringLiteral("Password set — you can now sign in with email + password."));
        QCOMPARE(snackBars.first().at(1).value<SnackBar::Look>(), SnackBar::Neutral);
        // Once the result is announced the page has to be usable again: the saving flag is down
        // and the row can be pressed for another change.
        QVERIFY(!state->savingCredentials());
        QVERIFY(host.item(QStringLiteral("setPasswordRow"))->isEnabled());
        // The password works as typed.
        signInAs(kSetter, eight);
        // Puts the common password back, because later tests sign in to this account with it.
        test_support::waitTask(Brain::instance().setPassword(kPassword));
    }

    // The dialog by keyboard alone: Tab through its inputs and buttons, Space on Cancel.
    void credentialsByKeyboard() {
        signInAs(kSetter);
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        // Focus is set on the row and Return opens the dialog, so no pointer event takes part in
        // this test.
        host.item(QStringLiteral("setPasswordRow"))->forceActiveFocus();
        host.press(Qt::Key_Return);
        QObject* dialog = host.object(QStringLiteral("credentialsDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_VERIFY(host.focused(QStringLiteral("credentialsPasswordField")));
        host.press(Qt::Key_Tab);
        QVERIFY(host.focused(QStringLiteral("credentialsCancel")));
        host.press(Qt::Key_Tab);
        QVERIFY(host.focused(QStringLiteral("credentialsSave")));
        // From Save one step back leads to Cancel, and Space presses it. Had the focus stayed on
        // Save, Space would have submitted the empty password instead.
        host.press(Qt::Key_Backtab);
        host.press(Qt::Key_Space);
        QTRY_VERIFY(!state->credentials());
        QVERIFY(!state->savingCredentials());
        // Closing hides the dialog object but does not destroy it, so the pointer taken before is
        // still valid here.
        QVERIFY(!dialog->property("visible").toBool());
    }

    void accountWithoutAnAddress() {
        signInWithoutAddress(kNoAddress);
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        // A dash stands in the row where the address would be.
        QCOMPARE(host.item(QStringLiteral("addressRow"))->property("title").toString(), QStringLiteral("—"));
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        CredentialsDialogState* dialog = openCredentials(host, state);
        QVERIFY(dialog);
        QVERIFY(dialog->needsEmail());
        QCOMPARE(host.text(QStringLiteral("credentialsMessage")),
                 QStringLiteral("Add an email and a password so you can sign in on your other devices."));
        QVERIFY(host.shown(QStringLiteral("credentialsEmailInput")));
        // With an address to enter, the focus starts there and not in the password field as in
        // settingAPassword.
        QTRY_VERIFY(host.focused(QStringLiteral("credentialsEmailField")));
        host.typeKeys(QStringLiteral("not-an-address"));
        // Return in the address moves on to the password.
        host.press(Qt::Key_Return);
        QVERIFY(host.focused(QStringLiteral("credentialsPasswordField")));
        // Exactly eight characters, so the password passes its length rule and the address is the
        // one thing left to refuse.
        host.typeKeys(QStringLiteral("eight ch"));
        host.press(Qt::Key_Return);
        QCOMPARE(host.text(QStringLiteral("credentialsError")),
                 QStringLiteral("Enter a valid email address."));
        host.screenshots(QStringLiteral("profile_credentials_address"));
        // The spaces around the address are dropped before it is saved: the row and the server
        // lookup below both have it without them.
        typeInto(host, QStringLiteral("credentialsEmailField"), QStringLiteral(" found@pelmora.test "));
        QVERIFY(host.click(QStringLiteral("credentialsSave")));
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 10000);
        QCOMPARE(snackBars.first().at(0).toString(),
                 QStringLiteral("Password set — you can now sign in with email + password."));
        // The row changes when the new address reaches the page, which need not be the moment the
        // snack bar shows, so it is polled.
        QTRY_COMPARE(host.item(QStringLiteral("addressRow"))->property("title").toString(),
                     QStringLiteral("found@pelmora.test"));
        // Asks the server as well, since the row alone would only show what the client believes.
        QVERIFY(m_server->userIdFor(QStringLiteral("found@pelmora.test")));
    }

    // The attached column says whether the address was saved although the save as a whole failed.
    // It decides what the address row shows and whose id the server returns.
    void savingFails_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("attached");
        // The address is attached, then the password is refused (it is the one the account has).
        QTest::newRow("password_refused") << kHalfway << QStringLiteral("halfway-new@pelmora.test")
                                          << QStringLiteral("Couldn't save that. Please try again.") << true;
        // kSetter's account still owns this address, so attaching it is refused, the account stays
        // without one and the row keeps its dash.
        QTest::newRow("email_in_use")
            << kTaker << kSetter
            << QStringLiteral("That email is already linked to another account. Use a "
                              "different one.")
            << false;
    }

    void savingFails() {
        QFETCH(QString, account);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(bool, attached);
        signInWithoutAddress(account);
        // Taken from the session, as the account has no address to look it up by at this point.
        const QString id = Brain::instance().currentUser()->id;
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        QVERIFY(openCredentials(host, state));
        typeInto(host, QStringLiteral("credentialsEmailField"), address);
        // This is the password the account already has, which is what makes the server refuse it
        // in the first row.
        typeInto(host, QStringLiteral("credentialsPasswordField"), kPassword);
        QVERIFY(host.click(QStringLiteral("credentialsSave")));
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 10000);
        QCOMPARE(snackBars.first().at(0).toString(), message);
        QCOMPARE(snackBars.first().at(1).value<SnackBar::Look>(), SnackBar::Error);
        QVERIFY(!state->savingCredentials());
        QCOMPARE(host.item(QStringLiteral("addressRow"))->property("title").toString(),
                 attached ? address : QStringLiteral("—"));
        // When the address is attached, the server finds this account under it. In the
        // email_in_use row it finds kSetter's id instead, so the comparison is false, as expected.
        QCOMPARE(m_server->userIdFor(address) == std::optional<QString>(id), attached);
    }

    void confirmationsAnsweredOtherwise_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("answer");
        const QString logOut = QStringLiteral("Log out?");
        const QString remove = QStringLiteral("Delete your account?");
        // Three ways of declining for two dialogs give six rows, such as log_out_cancel and
        // delete_outside.
        for (const QString& answer :
             {QStringLiteral("cancel"), QStringLiteral("escape"), QStringLiteral("outside")}) {
            QTest::addRow("log_out_%s", qPrintable(answer))
                << QStringLiteral("Log out") << logOut << QStringLiteral("Log out") << answer;
            QTest::addRow("delete_%s", qPrintable(answer))
                << QStringLiteral("Delete your account") << remove << QStringLiteral("Delete") << answer;
        }
    }

    void confirmationsAnsweredOtherwise() {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, confirm);
        QFETCH(QString, answer);
        signInAs(kAsker);
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        QVERIFY(host.pressAccessible(row));
        QCOMPARE(feedback(), QList<Feedback::Kind>{Feedback::Kind::LightImpact});
        QVERIFY(Dialogs::instance().isOpen());
        QCOMPARE(Dialogs::instance().title(), title);
        QCOMPARE(Dialogs::instance().confirmLabel(), confirm);
        QCOMPARE(Dialogs::instance().cancelLabel(), QStringLiteral("Cancel"));
        // The confirm label tells the two dialogs apart. The look, the message and the label
        // colour checked below all follow from it.
        const bool destructive = confirm == QLatin1String("Delete");
        QCOMPARE(Dialogs::instance().confirmLook(), destructive ? Dialogs::Destructive : Dialogs::Accent);
        QCOMPARE(Dialogs::instance().message(),
                 destructive
                     ? QStringLiteral("This permanently deletes your Pelmora VPN account and all associated "
                                      "data, and signs you out on this device. This can't be undone.")
                     : QStringLiteral("You'll need to sign in again to use Pelmora VPN on this device."));
        QObject* dialog = host.object(QStringLiteral("confirmDialog"));
        // Dialogs reports itself open right after the press, but the dialog on screen may need
        // longer, and the answer must not be sent before it is there.
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* confirmButton =
            ScreenHost::findIn(host.window()->contentItem(), QStringLiteral("confirmButton"));
        QVERIFY(confirmButton);
        QCOMPARE(confirmButton->property("labelColor").value<QColor>(),
                 QColor::fromRgba(destructive ? Palette::statusBad : Palette::secondaryBlue));
        // One picture for each dialog is enough, so only the cancel rows take it.
        if (answer == QLatin1String("cancel") && destructive)
            host.screenshots(QStringLiteral("profile_confirm_delete"));
        if (answer == QLatin1String("cancel") && !destructive)
            host.screenshots(QStringLiteral("profile_confirm_log_out"));

        // The click for "outside" goes to (4, 4), in the window's corner and away from the dialog.
        if (answer == QLatin1String("cancel"))
            QVERIFY(host.pressItem(QStringLiteral("cancelButton")));
        else if (answer == QLatin1String("escape"))
            host.press(Qt::Key_Escape);
        else
            QTest::mouseClick(host.window(), Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!Dialogs::instance().isOpen());
        // The answer reaches the waiting action from the event loop.
        QCoreApplication::processEvents();
        // Declining must leave everything as it was: the session, both progress flags, the page,
        // the snack bars and the account on the server. A depth of 2 shows that Escape closed the
        // dialog and not the page beneath it.
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(kAsker));
        QVERIFY(!state->signingOut());
        QVERIFY(!state->deleting());
        QCOMPARE(Navigator::instance().depth(), 2);
        QCOMPARE(snackBars.count(), 0);
        QVERIFY(m_server->userIdFor(kAsker));
    }

    // Opens the app's root and not just the page, because the test has to see the auth gate change
    // from the home to the sign-in screen.
    void loggingOutWhileConnected() {
        signInAs(kLeaver);
        ScreenHost host;
        QVERIFY(host.openAppRoot());
        QQuickItem* gate = host.item(QStringLiteral("authGate"));
        QObject* gateState = gate->property("state").value<QObject*>();
        QTRY_COMPARE(gateState->property("currentKey").toString(), QStringLiteral("home"));

        // Brings a real connection up first: the service is initialized, then the config is
        // fetched with the signed-in session, then the tunnel is started from it.
        test_support::waitTask([]() -> QCoro::Task<> {
            co_await VpnService::instance().initialize();
            const VpnConfig config = co_await getVpnConfig(Brain::instance(), QStringLiteral("DE"));
            co_await VpnService::instance().connect(config.endpoint, config.wgQuickConfig,
                                                    QStringLiteral("DE"));
        }());
        QTRY_COMPARE_WITH_TIMEOUT(WireguardPlugin::backend().stage(), QStringLiteral("connected"), 5000);

        // The tunnel's stage when the session ends.
        QString stageAtSignOut;
        // Ends the connection when the test returns. It is declared after stageAtSignOut and so
        // destroyed before it, which keeps the handler from writing to a string that is gone.
        QObject context;
        // The stage is read inside the signal, since by the time the test looks again the tunnel
        // has moved on. Only the first sign-out is recorded.
        QObject::connect(&Brain::instance(), &Brain::authStateChanged, &context, [&](AuthChangeEvent event) {
            if (event == AuthChangeEvent::signedOut && stageAtSignOut.isEmpty())
                stageAtSignOut = WireguardPlugin::backend().stage();
        });
        QVERIFY(Navigator::instance().open(Route::Profile));
        QTRY_VERIFY(!Navigator::instance().stackView()->property("busy").toBool());
        QVERIFY(host.pressAccessible(QStringLiteral("Log out")));
        QTRY_VERIFY(Dialogs::instance().isOpen());
        QObject* dialog = host.object(QStringLiteral("confirmDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(host.pressItem(QStringLiteral("confirmButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!Brain::instance().currentSession(), 10000);
        // An empty string would mean that no sign-out event was seen at all.
        QVERIFY(!stageAtSignOut.isEmpty());
        // The tunnel may still be coming down when the session ends, so both stages are right.
        // "connected" would mean that the session ended before the tunnel was told to stop.
        QVERIFY2(stageAtSignOut == QLatin1String("disconnecting") ||
                     stageAtSignOut == QLatin1String("disconnected"),
                 qPrintable(stageAtSignOut));
        // Every page above the first is closed and the window shows the sign-in screen.
        QTRY_COMPARE(Navigator::instance().depth(), 1);
        QTRY_COMPARE(gateState->property("currentKey").toString(), QStringLiteral("auth"));
        QTRY_COMPARE_WITH_TIMEOUT(WireguardPlugin::backend().stage(), QStringLiteral("disconnected"), 5000);
    }

    // Uses up kDeleter's account, so no other test may sign in to it.
    void deletingTheAccount() {
        signInAs(kDeleter);
        ScreenHost host;
        ProfileScreenState* state = open(host);
        QVERIFY(state);
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        QVERIFY(host.pressAccessible(QStringLiteral("Delete your account")));
        QObject* dialog = host.object(QStringLiteral("confirmDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(host.pressItem(QStringLiteral("confirmButton")));
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 10000);
        QCOMPARE(snackBars.first().at(0).toString(), QStringLiteral("Your account has been deleted."));
        // The account has to be gone on both sides: no session in the client and no user on the
        // server.
        QVERIFY(!Brain::instance().currentSession());
        QVERIFY(!m_server->userIdFor(kDeleter));
        QTRY_COMPARE(Navigator::instance().depth(), 1);
    }
};

// The test class is defined in this source file, so the code moc generates for it is included
// below, after the full definition.
QTEST_MAIN(ProfileScreenTest)
#include "tst_profile_screen.moc"
