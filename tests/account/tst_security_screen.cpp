// The dark web monitor's screen, real QML and state, against an in-process devserver.

#include "account/add_email_sheet_state.h"
#include "account/password_checker_state.h"
#include "account/security_screen_state.h"
#include "account_screens.h"
#include "backend/brain.h"
#include "database.h"
#include "platform/app_identity.h"
#include "support/devserver_fixture.h"
#include "support/wait_task.h"
#include "ui/theme.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace testing;
using Status = PasswordCheckerState::Status;

namespace {

// Tests that add an address use an account of their own, because added addresses stay on the
// server and would change the lists and counts others expect. This one is only read.
const QString kFresh = QStringLiteral("fresh@pelmora.test");
const QString kLeaked = QStringLiteral("leaked@pelmora.test");
// Starts with its own address alone and has two after addingAnAddress.
const QString kAdder = QStringLiteral("adder@pelmora.test");
// Used by several tests. sheetByKeyboard adds an address to it for good, so tests with this
// account must not rely on how many it has.
const QString kFailer = QStringLiteral("failer@pelmora.test");
const QString kQuiet = QStringLiteral("quiet@pelmora.test");
const QString kPassword = QStringLiteral("a long pass phrase");

// A message handler is a plain function without captures, so what it collects and whom it passes
// messages on to are kept at file scope.
QStringList capturedLog;
QtMessageHandler previousHandler = nullptr;

// Keeps a copy of the text and hands the message on, so the normal test output is not lost while
// messages are being captured.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    capturedLog.append(message);
    previousHandler(type, context, message);
}

} // namespace

// Each test opens the screen anew, but the server and the Brain session last for the whole run. A
// test acts through clicks and keys, waits for a state change or a signal, and then compares the
// state object with what the QML items show.
class SecurityScreenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;

    void signInAs(const QString& email) {
        // Keeps the session when the right account is already signed in, as between the kFailer
        // tests. Without a session the optional is empty, never equals the address, and the
        // sign-in goes ahead.
        if (Brain::instance().currentEmail() == email) return;
        // The address is passed as a parameter so that the coroutine frame holds its own copy
        // across both awaits.
        test_support::waitTask([](QString email) -> QCoro::Task<> {
            co_await Brain::instance().signOut();
            co_await Brain::instance().signIn(email, kPassword);
        }(email));
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(email));
    }

    // Opens the screen and waits for its first load.
    SecurityScreenState* open(ScreenHost& host, bool embedded) {
        // The same screen has two forms: embedded in the home, or a page of its own with a back
        // control and a place on the navigation stack.
        if (!(embedded ? host.openEmbedded(Route::Security) : host.openPage(Route::Security))) return nullptr;
        auto* state = host.state<SecurityScreenState>();
        if (!state) return nullptr;
        // Only waits for the loading to end. A load that failed also ends it, and the state is
        // returned all the same, so a test that cares checks loadFailed() itself.
        if (!QTest::qWaitFor([state] { return !state->loading(); }, 10000)) return nullptr;
        return state;
    }

    // Reads the server's database file directly, so the count does not depend on anything the
    // client reports.
    qint64 clientErrorRows() const {
        devserver::Database database(m_server->dataDir() + QStringLiteral("/devserver.sqlite3"));
        // A count without grouping yields exactly one row even for an empty table, so there is a
        // result to dereference.
        return database.queryOne(QStringLiteral("SELECT count(*) AS n FROM client_errors"))
            ->value(QStringLiteral("n"))
            .toLongLong();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Set before Brain is first used, so the session file and other data under the home
        // directory go to the temporary one.
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("PELMORA_SESSION_STORE", "file");
        AppIdentity::apply();
        DevServerFixture::Options options;
        for (const QString& user : {kFresh, kLeaked, kAdder, kFailer, kQuiet})
            options.users.emplace_back(user, kPassword);
        m_server = std::make_unique<DevServerFixture>(options);
        test_support::waitTask(Brain::instance().initialize());
    }

    // Snack bars are shared by the process, so one from the previous test or data row would
    // otherwise still be there.
    void init() { clearSnackBars(); }

    void watchedAddressWithoutBreaches() {
        signInAs(kFresh);
        ScreenHost host;
        SecurityScreenState* state = open(host, false);
        QVERIFY(state);
        // open() returns the state after a failed load too, so this separates "no breaches" from
        // "could not ask".
        QVERIFY(!state->loadFailed());
        QCOMPARE(host.text(QStringLiteral("headerTitle")), QStringLiteral("You're being watched over"));
        QCOMPARE(host.text(QStringLiteral("headerText")),
                 QStringLiteral(
                     "We're keeping an eye on your details. We'll alert you if they show up in a breach."));
        QCOMPARE(state->headerTone(), QColor::fromRgba(Palette::statusGood));
        QVERIFY(host.shown(QStringLiteral("emailRow0")));
        QCOMPARE(host.text(QStringLiteral("emailAddress")), kFresh);
        QCOMPARE(host.text(QStringLiteral("emailLine")), QStringLiteral("No breaches found"));
        QVERIFY(host.shown(QStringLiteral("watchingDot")));
        // find() is used where the item must not exist at all: one watched address makes one row,
        // and no breach makes no card. shown() also accepts an item that exists but is hidden.
        QVERIFY(!host.find(QStringLiteral("emailRow1")));
        QCOMPARE(host.text(QStringLiteral("addRowText")), QStringLiteral("Add another email"));
        QVERIFY(!host.shown(QStringLiteral("breachesLabel")));
        QVERIFY(!host.find(QStringLiteral("breachCard0")));
        // The page's tinted background, and the back control of a page of its own.
        auto* band = host.item(QStringLiteral("tintBand"));
        QVERIFY(band->isVisible());
        QCOMPARE(host.item(QStringLiteral("securityBackground"))->property("tint").value<QColor>(),
                 QColor::fromRgba(0xFF1E5BD6));
        QVERIFY(host.accessible(QStringLiteral("Back"), QAccessible::Button));
        QVERIFY(host.accessible(QStringLiteral("Dark Web Monitor"), QAccessible::Heading));
        host.screenshots(QStringLiteral("security_watched"));
        QVERIFY(host.pressAccessible(QStringLiteral("Back")));
        // Back takes the page off the stack, which leaves the first page alone.
        QTRY_COMPARE(Navigator::instance().depth(), 1);
    }

    void breachesFound() {
        signInAs(kLeaked);
        ScreenHost host;
        SecurityScreenState* state = open(host, true);
        QVERIFY(state);
        // Embedded in the home: no back control.
        QVERIFY(!host.accessible(QStringLiteral("Back"), QAccessible::Button));
        // The number in the title matches the two cards checked below.
        QCOMPARE(host.text(QStringLiteral("headerTitle")), QStringLiteral("2 breaches found"));
        QCOMPARE(host.text(QStringLiteral("headerText")),
                 QStringLiteral("Review the breaches below and change those passwords."));
        QCOMPARE(state->headerTone(), QColor::fromRgba(Palette::statusBad));
        QCOMPARE(host.text(QStringLiteral("emailLine")), QStringLiteral("Found in a breach"));
        QCOMPARE(host.item(QStringLiteral("emailLine"))->property("color").value<QColor>(),
                 QColor::fromRgba(Palette::statusBad));
        // The dot marks an address without a finding, as in watchedAddressWithoutBreaches, so a
        // breached one must not have it.
        QVERIFY(!host.shown(QStringLiteral("watchingDot")));
        QVERIFY(host.shown(QStringLiteral("breachesLabel")));

        auto* first = host.item(QStringLiteral("breachCard0"));
        // Both cards contain items with the same names, so the search starts from the card and not
        // from the window.
        QCOMPARE(ScreenHost::findIn(first, QStringLiteral("breachTitle"))->property("text").toString(),
                 QStringLiteral("Nimbus Notes"));
        QCOMPARE(ScreenHost::findIn(first, QStringLiteral("breachYear"))->property("text").toString(),
                 QStringLiteral("2019"));
        // A breach without a title is called by its name.
        auto* second = host.item(QStringLiteral("breachCard1"));
        QCOMPARE(ScreenHost::findIn(second, QStringLiteral("breachTitle"))->property("text").toString(),
                 QStringLiteral("QuietForum"));
        QCOMPARE(ScreenHost::findIn(second, QStringLiteral("breachYear"))->property("text").toString(),
                 QStringLiteral("2016"));
        QCOMPARE(first->property("chips").toStringList().size(), 3);
        // Compares red, green and blue alone. rgb() leaves the alpha out, so the border may be
        // translucent.
        QCOMPARE(first->property("border").value<QObject*>()->property("color").value<QColor>().rgb(),
                 QColor::fromRgba(Palette::statusBad).rgb());
        host.screenshots(QStringLiteral("security_hits"));
    }

    // Holds the tone and advice for each outcome. The title is not a column, because for a leaked
    // password it contains a count that comes from the server.
    void passwordCheck_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QRgb>("tone");
        QTest::addColumn<QString>("text");
        QTest::newRow("leaked") << QStringLiteral("password") << Status::Leaked << Palette::statusBad
                                << QStringLiteral(
                                       "Stop using this password. Change it everywhere it appears.");
        QTest::newRow("not_leaked") << QStringLiteral("Vq7-tundra-mosaic-2207") << Status::NotLeaked
                                    << Palette::statusGood
                                    << QStringLiteral("Looks unique. Keep it strong and one-site-only.");
    }

    void passwordCheck() {
        QFETCH(QString, password);
        QFETCH(Status, status);
        QFETCH(QRgb, tone);
        QFETCH(QString, text);
        signInAs(kFresh);
        ScreenHost host;
        SecurityScreenState* state = open(host, true);
        QVERIFY(state);
        // Replaces the timer, so the test decides when the typing pause is over and does not
        // depend on how fast the keys arrive.
        auto* debounce = new ManualDebounce;
        state->checker()->setDebounce(debounce);
        QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Check any password"));
        QCOMPARE(host.text(QStringLiteral("statusText")),
                 QStringLiteral("We hash it on your device. Plaintext never leaves."));

        QVERIFY(host.click(QStringLiteral("passwordField")));
        host.typeKeys(password);
        // Hidden, in the fixed-pitch family, and nothing asked until the typing pauses.
        auto* field = host.item(QStringLiteral("passwordField"));
        // In Qt Quick an echo mode of 2 is Password and 0 is Normal.
        QCOMPARE(field->property("echoMode").toInt(), 2);
        QCOMPARE(field->property("passwordCharacter").toString(), QStringLiteral("•"));
        QCOMPARE(field->property("font").value<QFont>().family(), Theme().monoFontFamily());
        // Each keystroke starts the wait again: "password" gives 8 starts and the longer sample
        // 22. The status is still Idle after them, so typing alone sends no request.
        QCOMPARE(debounce->starts, int(password.size()));
        QCOMPARE(debounce->lastDelay, 450);
        QCOMPARE(state->checker()->status(), Status::Idle);

        // Ends the pause by hand. The state has to be Checking as soon as this returns, before any
        // answer can have come in.
        debounce->fire();
        QCOMPARE(state->checker()->status(), Status::Checking);
        QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Checking…"));
        QTRY_VERIFY_WITH_TIMEOUT(!state->checker()->checking(), 10000);
        QCOMPARE(state->checker()->status(), status);
        // The expected count is asked from the same server and formatted by the checker's own
        // function, so the test does not break when the server's data changes.
        if (status == Status::Leaked) {
            const PasswordCheckResult expected =
                test_support::waitTask(Brain::instance().checkPassword(password));
            QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Found in ") +
                                                                   PasswordCheckerState::fmt(expected.count) +
                                                                   QStringLiteral(" breaches"));
        } else {
            QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Not found in any breach"));
        }
        QCOMPARE(host.text(QStringLiteral("statusText")), text);
        // The icon, the title and the focused border take the state colour; the text stays grey.
        QCOMPARE(host.item(QStringLiteral("statusIcon"))->property("color").value<QColor>(),
                 QColor::fromRgba(tone));
        QCOMPARE(host.item(QStringLiteral("statusTitle"))->property("color").value<QColor>(),
                 QColor::fromRgba(tone));
        QCOMPARE(host.item(QStringLiteral("statusText"))->property("color").value<QColor>(),
                 QColor::fromRgba(Palette::textSecondary));
        // The border has its tone only while the field is focused, so the focus is confirmed
        // before the colour is compared.
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(host.item(QStringLiteral("passwordInput"))->property("focusTone").value<QColor>(),
                 QColor::fromRgba(tone));
        QVERIFY(host.accessible(host.text(QStringLiteral("statusTitle")), QAccessible::StaticText));
        // The row's name goes into the file name, as in security_password_leaked, so the two
        // results do not overwrite each other.
        host.screenshots(QStringLiteral("security_password_") + QString::fromLatin1(QTest::currentDataTag()));

        // The eye shows the text and hides it again.
        QVERIFY(host.pressAccessible(QStringLiteral("Show password")));
        QCOMPARE(field->property("echoMode").toInt(), 0);
        QVERIFY(host.accessible(QStringLiteral("Hide password"), QAccessible::Button));
        // The first switch went through the accessible action and this one is a mouse click, so
        // both ways of pressing the eye are covered.
        QVERIFY(host.click(QStringLiteral("passwordEye")));
        QVERIFY(state->checker()->obscure());

        // Clearing removes the result at once and asks nothing.
        QVERIFY(host.click(QStringLiteral("passwordField")));
        // Select-all and Backspace empty the field in one change, without passing through shorter
        // texts that would each start a check.
        host.press(Qt::Key_A, Qt::ControlModifier);
        host.press(Qt::Key_Backspace);
        QCOMPARE(state->checker()->text(), QString());
        QCOMPARE(state->checker()->status(), Status::Idle);
        QVERIFY(!state->checker()->result());
        // An empty text has to stop the wait, not restart it, or a check for nothing would follow.
        QVERIFY(!debounce->isActive());
        QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Check any password"));
    }

    // Covers an answer that arrives after its text has changed. "password" is sent first and is
    // known to be leaked, so if that answer were kept the status would become Leaked for a text
    // that is no longer in the field.
    void answerForChangedTextIsDropped() {
        signInAs(kFresh);
        ScreenHost host;
        SecurityScreenState* state = open(host, true);
        QVERIFY(state);
        auto* debounce = new ManualDebounce;
        state->checker()->setDebounce(debounce);
        QVERIFY(host.click(QStringLiteral("passwordField")));
        host.typeKeys(QStringLiteral("password"));
        debounce->fire();
        QVERIFY(state->checker()->checking());
        // A keystroke while the check runs: its answer is for text that is gone.
        host.typeKeys(QStringLiteral("Z"));
        // The new text already has its own wait running while the first request is still out.
        QVERIFY(debounce->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!state->checker()->checking(), 10000);
        // The late answer leaves no trace: no result, and the status is back to Idle until the
        // next pause ends.
        QVERIFY(!state->checker()->result());
        QCOMPARE(state->checker()->status(), Status::Idle);
        // Now "passwordZ" is sent. Its NotLeaked can come only from the second request, as the
        // first text is leaked.
        debounce->fire();
        QTRY_VERIFY_WITH_TIMEOUT(state->checker()->result().has_value(), 10000);
        QCOMPARE(state->checker()->status(), Status::NotLeaked);
    }

    void addingAnAddress() {
        signInAs(kAdder);
        ScreenHost host;
        SecurityScreenState* state = open(host, true);
        QVERIFY(state);
        QCOMPARE(state->emails().size(), 1);
        // Connected after the first load, so a signal counted here stands for the reload that
        // follows a successful add.
        QSignalSpy summaryChanged(state, &SecurityScreenState::summaryChanged);
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        // What the row shows at the moment the add starts.
        bool rowEnabledWhileAdding = true;
        // Both variables start with the opposite of what is expected, so the test also fails if
        // the handler below never runs.
        bool spinnerWhileAdding = false;
        // The adding phase can be over before a polling check looks at it, so the row and the
        // spinner are read from within the signal. The change back to false is ignored, or it
        // would overwrite the values.
        QObject::connect(state, &SecurityScreenState::addingChanged, state, [&] {
            if (!state->adding()) return;
            rowEnabledWhileAdding = host.item(QStringLiteral("addEmailRow"))->isEnabled();
            spinnerWhileAdding = host.item(QStringLiteral("addSpinner"))->isVisible();
        });

        QVERIFY(host.click(QStringLiteral("addEmailRow")));
        QVERIFY(state->sheet());
        QTRY_VERIFY(host.object(QStringLiteral("addEmailSheet"))->property("opened").toBool());
        QTRY_VERIFY(host.focused(QStringLiteral("sheetEmailField")));
        // A space inside: the loose test would take it, the sheet does not.
        const QString spaced = QStringLiteral("new user@breached.test");
        // Keeps the case meaningful. If the loose test ever refused this text as well, the sheet's
        // error would no longer show that the sheet is stricter.
        QVERIFY(looksLikeEmail(spaced));
        host.typeKeys(spaced);
        host.press(Qt::Key_Return);
        QCOMPARE(state->sheet()->sheetError(), QStringLiteral("Enter a valid email address."));
        QVERIFY(host.shown(QStringLiteral("sheetEmailInput")));
        QCOMPARE(host.item(QStringLiteral("sheetEmailInput"))->property("errorText").toString(),
                 QStringLiteral("Enter a valid email address."));
        host.screenshots(QStringLiteral("security_add_sheet_error"));
        // Typing clears the error.
        host.press(Qt::Key_Backspace);
        // Unlike the credentials dialog on the profile page, whose error stays until the next try,
        // the sheet drops its error at the first edit.
        QCOMPARE(state->sheet()->sheetError(), QString());
        host.press(Qt::Key_A, Qt::ControlModifier);
        // Replaces the selected text. The spaces around the address are removed, as the snack bar
        // and the list below show.
        host.typeKeys(QStringLiteral("  new@breached.test "));
        QVERIFY(host.click(QStringLiteral("startMonitoringButton")));

        QTRY_COMPARE_WITH_TIMEOUT(summaryChanged.count(), 1, 10000);
        QVERIFY(!rowEnabledWhileAdding);
        QVERIFY(spinnerWhileAdding);
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 5000);
        QCOMPARE(snackBars.first().at(0).toString(), QStringLiteral("Now monitoring new@breached.test"));
        QCOMPARE(snackBars.first().at(1).value<SnackBar::Look>(), SnackBar::Neutral);
        QVERIFY(!state->adding());
        QVERIFY(!state->sheet());
        // The sheet's state is gone, but its QML object remains and is only hidden, so it can
        // still be queried.
        QVERIFY(!host.object(QStringLiteral("addEmailSheet"))->property("visible").toBool());
        // The reloaded summary lists it, with its breaches.
        QCOMPARE(state->emails().size(), 2);
        // The account's own address stays at index 0 and the added one follows it.
        QCOMPARE(state->emails().at(1).toMap().value(QStringLiteral("address")).toString(),
                 QStringLiteral("new@breached.test"));
        QCOMPARE(host.text(QStringLiteral("headerTitle")), QStringLiteral("2 breaches found"));
    }

    void addingFailsAndEscapeAddsNothing() {
        signInAs(kFailer);
        ScreenHost host;
        SecurityScreenState* state = open(host, false);
        QVERIFY(state);
        QSignalSpy summaryChanged(state, &SecurityScreenState::summaryChanged);
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);

        // Escape closes the sheet as nothing, and leaves the page open.
        QVERIFY(host.pressAccessible(host.text(QStringLiteral("addRowText"))));
        QTRY_VERIFY(host.object(QStringLiteral("addEmailSheet"))->property("opened").toBool());
        host.press(Qt::Key_Escape);
        QTRY_VERIFY(!state->sheet());
        QVERIFY(!state->adding());
        // The page is opened as one of its own so that this can be seen: Escape closed the sheet,
        // and the page is still second on the stack.
        QCOMPARE(Navigator::instance().depth(), 2);

        // The sheet accepts an address the backend refuses (longer than an address may be).
        QVERIFY(host.click(QStringLiteral("addEmailRow")));
        QTRY_VERIFY(host.focused(QStringLiteral("sheetEmailField")));
        // 250 letters and the 14 characters of "@breached.test" make 264. The form is valid, so
        // the sheet lets it through and the refusal comes from the server.
        host.typeKeys(QString(250, u'a') + QStringLiteral("@breached.test"));
        host.press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 10000);
        QCOMPARE(snackBars.first().at(0).toString(), QStringLiteral("Couldn't add that email. Try again."));
        QCOMPARE(snackBars.first().at(1).value<SnackBar::Look>(), SnackBar::Error);
        QVERIFY(!state->adding());
        // A failed add does not reload the summary. The row is enabled again, so the user can try
        // once more.
        QCOMPARE(summaryChanged.count(), 0);
        QVERIFY(host.item(QStringLiteral("addEmailRow"))->isEnabled());
    }

    // The sheet by keyboard alone: the add row by Return, Tab to the button, Return on it.
    void sheetByKeyboard() {
        signInAs(kFailer);
        ScreenHost host;
        SecurityScreenState* state = open(host, true);
        QVERIFY(state);
        QSignalSpy summaryChanged(state, &SecurityScreenState::summaryChanged);
        // Gives the row the focus directly, so that Return, and not a click, is what opens the
        // sheet.
        host.item(QStringLiteral("addEmailRow"))->forceActiveFocus();
        host.press(Qt::Key_Return);
        QTRY_VERIFY(host.focused(QStringLiteral("sheetEmailField")));
        host.typeKeys(QStringLiteral("keys@breached.test"));
        host.press(Qt::Key_Tab);
        QVERIFY(host.focused(QStringLiteral("startMonitoringButton")));
        host.press(Qt::Key_Return);
        // The signal comes with the reloaded summary, so it proves that the address was really
        // added and the sheet did not merely close.
        QTRY_COMPARE_WITH_TIMEOUT(summaryChanged.count(), 1, 10000);
        QVERIFY(!state->sheet());
    }

    // The sheet's Cancel, reached by Tab, and Escape close it as nothing; the keyboard is back on
    // the add row.
    void sheetClosesBackToTheAddRow_data() {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("escape") << false;
    }

    void sheetClosesBackToTheAddRow() {
        QFETCH(bool, byCancel);
        signInAs(kFailer);
        ScreenHost host;
        SecurityScreenState* state = open(host, true);
        QVERIFY(state);
        QSignalSpy summaryChanged(state, &SecurityScreenState::summaryChanged);
        host.item(QStringLiteral("addEmailRow"))->forceActiveFocus();
        host.press(Qt::Key_Return);
        QTRY_VERIFY(host.focused(QStringLiteral("sheetEmailField")));
        // Named by what it takes, not by the example address it shows.
        QCOMPARE(QAccessible::queryAccessibleInterface(host.item(QStringLiteral("sheetEmailField")))
                     ->text(QAccessible::Name),
                 QStringLiteral("Email"));
        if (byCancel) {
            host.press(Qt::Key_Tab);
            // The first Tab goes from the field to the start button and the second to Cancel, the
            // order sheetByKeyboard relies on too.
            host.press(Qt::Key_Tab);
            QVERIFY(host.focused(QStringLiteral("cancelSheetButton")));
            host.press(Qt::Key_Space);
        } else {
            host.press(Qt::Key_Escape);
        }
        QTRY_VERIFY(!state->sheet());
        // The focus comes back once the sheet is gone, so it is polled. Without it a keyboard user
        // would lose their place on the page.
        QTRY_VERIFY(host.focused(QStringLiteral("addEmailRow")));
        QCOMPARE(summaryChanged.count(), 0);
        QVERIFY(!state->adding());
    }

    void nothingIsLogged() {
        signInAs(kQuiet);
        // Taken as a baseline, because the table may already hold rows from earlier tests. What
        // counts is that this one adds none.
        const qint64 rowsBefore = clientErrorRows();
        capturedLog.clear();
        // Installed after the sign-in, so the messages captured belong to the screen and to the
        // two actions below.
        previousHandler = qInstallMessageHandler(captureMessage);
        const QString secret = QStringLiteral("hunter2-but-longer");
        const QString address = QStringLiteral("quiet@breached.test");
        {
            ScreenHost host;
            SecurityScreenState* state = open(host, true);
            QVERIFY(state);
            auto* debounce = new ManualDebounce;
            state->checker()->setDebounce(debounce);
            QVERIFY(host.click(QStringLiteral("passwordField")));
            host.typeKeys(secret);
            debounce->fire();
            // Waits for a finished check. Looking at the log earlier could miss a message written
            // when the answer arrives.
            QTRY_VERIFY_WITH_TIMEOUT(state->checker()->result().has_value(), 10000);
            QVERIFY(host.click(QStringLiteral("addEmailRow")));
            QTRY_VERIFY(host.focused(QStringLiteral("sheetEmailField")));
            host.typeKeys(address);
            host.press(Qt::Key_Return);
            // The account's own address and the new one make two, which shows that the add and the
            // reload have both finished.
            QTRY_VERIFY_WITH_TIMEOUT(state->emails().size() == 2, 10000);
        }
        // The inner scope has ended by now, so the host was torn down with the capture still on
        // and messages from closing the screen are included. The earlier handler is back before
        // the checks report anything.
        qInstallMessageHandler(previousHandler);
        // Neither the typed password nor the added address may appear in a captured message,
        // whatever its type or category.
        for (const QString& line : std::as_const(capturedLog)) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
            QVERIFY2(!line.contains(address), qPrintable(line));
        }
        QCOMPARE(clientErrorRows(), rowsBefore);
    }
};

// The class is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(SecurityScreenTest)
#include "tst_security_screen.moc"
