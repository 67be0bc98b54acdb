// The sign-in screen, real QML and state, against an in-process devserver.

#include "auth_screen_driver.h"
#include "backend/brain.h"
#include "database.h"
#include "dev_server.h"
#include "platform/app_settings.h"
#include "platform/feedback.h"
#include "platform/url_opener.h"
#include "support/screen_sizes.h"
#include "support/screenshot.h"
#include "support/signal_values.h"
#include "support/wait_task.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace testing;
using Kind = Feedback::Kind;
using Step = AuthScreenState::Step;

namespace {

// Each code test requests its code for an address of its own, because the server allows one code
// per address per minute. A second test reusing an address inside that minute would be refused and
// would never reach the code step.
const QString kResendUser = QStringLiteral("resend@pelmora.test");
const QString kCodeFieldUser = QStringLiteral("digits@pelmora.test");
const QString kChangeUser = QStringLiteral("change@pelmora.test");
const QString kOtherPassword = QStringLiteral("correct horse battery");

} // namespace

// Drives the sign-in screen through one server and the process-wide Brain, Feedback and UrlOpener
// objects, so session, mailbox and error log carry over from test to test. init() therefore signs
// out and renews the spies before each test, and tests that read the log first note the last id.
// The screen tests build their own driver, act through named items and then compare the driver's
// state with what the items show.
class TestAuthScreen : public QObject {
    Q_OBJECT

private:
    // Replaced in init(), so they hold the signals since the start of the current test or data
    // row, or since the last clear().
    std::unique_ptr<QSignalSpy> feedbackSpy;
    std::unique_ptr<QSignalSpy> openedSpy;
    // Holds the server's database. It is declared before the server so that it is destroyed, and
    // the directory removed, after it.
    QTemporaryDir dataDir;
    std::unique_ptr<devserver::DevServer> server;

    // The newest code the devserver mailed to the address.
    QString mailedCode(const QString& address) const {
        // The mailbox holds one JSON object per line. When it can't be opened the result is empty,
        // which the caller notices by checking for six digits.
        QFile mailbox(server->mailboxPath());
        if (!mailbox.open(QIODevice::ReadOnly)) return {};
        QString code;
        // Later lines overwrite earlier matches, so the last one for the address wins. The empty
        // piece after a final newline parses to an empty object and matches no address.
        for (const QByteArray& line : mailbox.readAll().split('\n')) {
            const QJsonObject message = QJsonDocument::fromJson(line).object();
            // Only the wanted address is lowered, so a match relies on the mailbox holding
            // addresses in lower case.
            if (message.value(QStringLiteral("to")).toString() == address.toLower())
                code = message.value(QStringLiteral("code")).toString();
        }
        return code;
    }

    // Opens the e-mail step and requests a code for the address.
    void openCodeStep(AuthScreenDriver& driver, const QString& address) {
        // Starts from the intro step of a loaded driver. A failing check in here marks the test as
        // failed but by default returns from this helper only, so the caller runs on.
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        QVERIFY(driver.type(QStringLiteral("emailField"), address));
        QVERIFY(driver.click(QStringLiteral("sendCodeButton")));
        // The step changes only once the server has answered, hence the long timeout.
        QTRY_COMPARE_WITH_TIMEOUT(driver.state->step(), Step::Code, 10000);
        QVERIFY(!driver.state->busy());
    }

    // Reads the server's SQLite file through a connection of its own. An aggregate without
    // grouping yields one row even for an empty table, where coalesce turns the null into 0, so
    // the result can be dereferenced.
    qint64 lastClientErrorId() const {
        devserver::Database database(dataDir.filePath(QStringLiteral("devserver.sqlite3")));
        return database.queryOne(QStringLiteral("SELECT coalesce(max(id), 0) AS id FROM client_errors"))
            ->value(QStringLiteral("id"))
            .toLongLong();
    }

    // Does nothing without a session, so it can run before every test and again at the end.
    void signOut() {
        if (Brain::instance().currentSession()) test_support::waitTask(Brain::instance().signOut());
        QVERIFY(!Brain::instance().currentSession());
    }

private slots:
    // The order matters: the server's address is known only after it starts, and both overrides
    // must be in place before Brain initializes against them.
    void initTestCase() {
        QVERIFY(dataDir.isValid());
        devserver::DevServerConfig config;
        // Port 0 lets the system pick a free port, so parallel runs don't collide.
        config.port = 0;
        config.dataDir = dataDir.path();
        // The hosted service's limit: one code per address per minute.
        config.otpWindow = 60;
        // These accounts exist beforehand because the server refuses a code to an unknown address,
        // as unknownAddressHasNoAccount shows.
        for (const QString& user : {kResendUser, kCodeFieldUser, kChangeUser})
            config.users.emplace_back(user, kOtherPassword);
        server = std::make_unique<devserver::DevServer>(config);
        server->start();
        AppSettings::instance().setBackendOverride(server->baseUrl());
        AppSettings::instance().setAnonKeyOverride(server->anonKey());
        test_support::waitTask(Brain::instance().initialize());
        // The opened signal still comes with launching off, and introStep reads the privacy link's
        // URL from it.
        UrlOpener::instance().setLaunching(false);
    }

    // Qt Test runs this before every test function and every data row. Signing out comes first so
    // that nothing it emits lands in the new spies.
    void init() {
        signOut();
        feedbackSpy = std::make_unique<QSignalSpy>(&Feedback::instance(), &Feedback::performed);
        openedSpy = std::make_unique<QSignalSpy>(&UrlOpener::instance(), &UrlOpener::opened);
    }

    void introStep() {
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        QCOMPARE(driver.state->step(), Step::Intro);
        QVERIFY(driver.item(QStringLiteral("introStep"))->isVisible());
        QVERIFY(!driver.item(QStringLiteral("signInForm"))->isVisible());
        // Both sizes show the way in, inside the window.
        for (const ScreenSize& size : screenSizes) {
            QVERIFY(showAtSize(driver.fixture, size, QStringLiteral("auth_intro")));
            // The link's rectangle is mapped to scene coordinates and must lie wholly inside the
            // window; a link that is partly cut off fails.
            const QQuickItem* link = driver.item(QStringLiteral("signInLink"));
            const QRectF shown = link->mapRectToScene(QRectF(0, 0, link->width(), link->height()));
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size.size)).contains(shown), size.name);
        }
        // Back to the desktop size, so the pager checks don't run at whichever size came last in
        // the loop.
        QVERIFY(driver.fixture.resize(desktopSize.size));

        // The current page's dot is the wide one, and it follows the pager.
        QCOMPARE(driver.item(QStringLiteral("pageDot0"))->width(), 22.0);
        driver.press(Qt::Key_Right);
        QCOMPARE(driver.state->page(), 1);
        QCOMPARE(driver.item(QStringLiteral("introPager"))->property("currentIndex").toInt(), 1);
        // The page number changes with the key press, but the dots may take a while to reach their
        // widths, so these are polled.
        QTRY_COMPARE(driver.item(QStringLiteral("pageDot1"))->width(), 22.0);
        QTRY_COMPARE(driver.item(QStringLiteral("pageDot0"))->width(), 6.0);
        // Two presses from page 1: the first reaches page 2, the second finds no further page and
        // stays there.
        driver.press(Qt::Key_Right);
        driver.press(Qt::Key_Right);
        QCOMPARE(driver.state->page(), 2);

        QVERIFY(driver.click(QStringLiteral("privacyLink")));
        QCOMPARE(test_support::signalValues<QUrl>(*openedSpy),
                 QList<QUrl>{QUrl(AppSettings::instance().siteUrl() + QStringLiteral("/privacy.html"))});
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        // The spy has run since init(), so exactly two clicks also means that turning pages by key
        // gives no feedback. One belongs to the privacy link and one to the sign-in link.
        QCOMPARE(test_support::signalValues<Kind>(*feedbackSpy),
                 (QList<Kind>{Kind::SelectionClick, Kind::SelectionClick}));
        QCOMPARE(driver.state->step(), Step::Email);
        QCOMPARE(driver.focusedName(), QStringLiteral("emailField"));
    }

    // The illustration's side is 0.34 of the height, held between 96 and 168: a height of 240
    // would give 81.6 and gets 96, 640 would give 217.6 and gets 168. Between them, 359 gives
    // 122.06. The gap and title size jump at a height of 360, so the rows at 359 and 360 pin that
    // edge.
    void onboardPaneLayout_data() {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<int>("titleSize");
        QTest::addRow("short: smallest illustration") << 240.0 << 96.0 << 20.0 << 24;
        QTest::addRow("just under the threshold") << 359.0 << 359.0 * 0.34 << 20.0 << 24;
        QTest::addRow("at the threshold") << 360.0 << 360.0 * 0.34 << 34.0 << 30;
        QTest::addRow("tall: largest illustration") << 640.0 << 168.0 << 34.0 << 30;
    }

    void onboardPaneLayout() {
        QFETCH(qreal, height);
        QFETCH(qreal, side);
        QFETCH(qreal, gap);
        QFETCH(int, titleSize);
        QmlFixture fixture;
        // The pane sits inside a plain Item, so this pointer is the wrapper, and the parts are
        // looked up by object name.
        auto* pane = qobject_cast<QQuickItem*>(fixture.loadInline(
            "Item { OnboardPane { objectName: \"pane\"; width: 600; height: " + QByteArray::number(height) +
            "; title: \"T\"; text: \"X\"; icon: \"\\ue897\" } }"));
        QVERIFY(pane);
        auto* illustration = fixture.find<QQuickItem>(QStringLiteral("onboardIllustration"));
        QVERIFY(illustration);
        // QCOMPARE compares floating-point values with a tolerance, so the products with 0.34, 0.7
        // and 0.5 needn't match to the last bit.
        QCOMPARE(illustration->width(), side);
        QCOMPARE(fixture.find<QQuickItem>(QStringLiteral("onboardGap"))->height(), gap);
        QCOMPARE(fixture.find<QQuickItem>(QStringLiteral("onboardTitle"))
                     ->property("font")
                     .value<QFont>()
                     .pixelSize(),
                 titleSize);
        // Ring and orb scale with the illustration: at a side of 168 they are 117.6 and 84 wide.
        QCOMPARE(fixture.find<QQuickItem>(QStringLiteral("onboardRing"))->width(), side * 0.7);
        QCOMPARE(fixture.find<QQuickItem>(QStringLiteral("onboardOrb"))->width(), side * 0.5);
    }

    // Each row gives the input, the error under each field, the banner, the field that ends up
    // focused and the exact feedback sequence. Rows refused for a malformed address or a missing
    // password expect only the heavy impact; the wrong password expects a light one before it.
    void passwordSignInRefused_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QList<Kind>>("feedback");
        const QString invalid = QStringLiteral("Enter a valid email address.");
        QTest::addRow("not an address")
            << "demo@localhost"
            << "secret" << invalid << QString() << invalid << "emailField" << QList<Kind>{Kind::HeavyImpact};
        QTest::addRow("empty password")
            << "demo@pelmora.test" << QString() << QString() << "Enter your password."
            << "Enter your password to sign in (or tap \"Email me a 6-digit code instead\")."
            << "passwordField" << QList<Kind>{Kind::HeavyImpact};
        // DEMO is a marker that the test replaces with the server's own demo address, so only the
        // password is wrong in this row.
        QTest::addRow("wrong password")
            << "DEMO"
            << "wrong password" << QString() << "Wrong email or password."
            << "Wrong email or password. Check your details and try again."
            << "passwordField" << QList<Kind>{Kind::LightImpact, Kind::HeavyImpact};
    }

    void passwordSignInRefused() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QFETCH(QString, banner);
        QFETCH(QString, focus);
        QFETCH(QList<Kind>, feedback);
        if (email == QLatin1String("DEMO")) email = server->demoEmail();

        // Taken before anything is submitted, so that a row logged by the refusal would count as
        // new.
        const qint64 lastLogged = lastClientErrorId();
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        // Drops the click of the sign-in link, leaving only the feedback of the submission to
        // compare.
        feedbackSpy->clear();
        QVERIFY(driver.type(QStringLiteral("emailField"), email));
        // Return in the e-mail field only moves on to the password, even when the address is
        // malformed; validation waits for Return in the password field.
        driver.press(Qt::Key_Return);
        QCOMPARE(driver.focusedName(), QStringLiteral("passwordField"));
        // In the empty password row this types nothing, and the Return below still submits.
        driver.typeKeys(password);
        driver.press(Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(!driver.state->busy(), 10000);
        QCOMPARE(driver.state->emailError(), emailError);
        QCOMPARE(driver.state->passwordError(), passwordError);
        QCOMPARE(driver.state->error(), banner);
        QCOMPARE(test_support::signalValues<Kind>(*feedbackSpy), feedback);
        // Sign-in refusals are not written to the client error log: a row of our own, sent after
        // the refusal, is the only new one.
        Brain::instance().logError(QStringLiteral("auth"), QStringLiteral("test_marker"), QString());
        // The row is written asynchronously, so wait for a higher id first. If the last id was 4,
        // the marker is expected at 5.
        QTRY_VERIFY(lastClientErrorId() > lastLogged);
        QCOMPARE(lastClientErrorId(), lastLogged + 1);
        QTRY_COMPARE(driver.focusedName(), focus);
        QVERIFY(!Brain::instance().currentSession());
        // The banner item follows the state; a rendered frame lets its bindings settle before it
        // is read.
        QVERIFY(driver.fixture.waitForFrame());
        QCOMPARE(driver.item(QStringLiteral("errorBanner"))->property("message").toString(), banner);
        QVERIFY(driver.item(QStringLiteral("errorBanner"))->isVisible());
        // Only the wrong password row takes the picture, so the other rows don't overwrite it.
        if (email == server->demoEmail())
            QVERIFY(saveScreenshot(driver.window(), QStringLiteral("auth_email_error")).size() > 0);

        // Typing clears the field's own error, not the banner.
        driver.typeKeys(QStringLiteral("x"));
        // The key goes to whichever field the refusal focused. In the first row that is the e-mail
        // field, so its error must be gone while the banner text stays.
        QVERIFY(focus == QLatin1String("emailField") ? driver.state->emailError().isEmpty()
                                                     : driver.state->passwordError().isEmpty());
        QCOMPARE(driver.state->error(), banner);
    }

    void passwordSignInSucceeds() {
        AuthScreenDriver driver;
        // Uses load() rather than loadGate(), so the screen outlives the sign-in and its state can
        // still be checked at the end.
        QVERIFY(driver.load());
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        // The blanks around the address are deliberate: the session's e-mail below must equal the
        // bare address, so they have to be stripped on the way.
        QVERIFY(driver.type(QStringLiteral("emailField"),
                            QStringLiteral("  ") + server->demoEmail() + QStringLiteral(" ")));
        QVERIFY(driver.type(QStringLiteral("passwordField"), server->demoPassword()));
        QVERIFY(saveScreenshot(driver.window(), QStringLiteral("auth_email")).size() > 0);
        QVERIFY(driver.click(QStringLiteral("signInButton")));
        // Checked straight after the click, before the test waits for the reply: busy must be set
        // by the click itself, and the form locked so that a second submission can't start.
        QVERIFY(driver.state->busy());
        QVERIFY(driver.item(QStringLiteral("busyHint"))->isVisible());
        QVERIFY(!driver.item(QStringLiteral("signInButton"))->isEnabled());
        QVERIFY(!driver.item(QStringLiteral("sendCodeButton"))->isEnabled());
        QVERIFY(!driver.item(QStringLiteral("backButton"))->isEnabled());
        // The primary button swaps its label for a spinner; screen readers still hear its name.
        QVERIFY(!AuthScreenDriver::findItem(driver.item(QStringLiteral("signInButton")),
                                            QStringLiteral("buttonLabel"))
                     ->isVisible());
        QVERIFY(AuthScreenDriver::findItem(driver.item(QStringLiteral("signInButton")),
                                           QStringLiteral("buttonSpinner"))
                    ->isVisible());
        QCOMPARE(driver.text(QStringLiteral("signInButton")), QStringLiteral("Sign in"));
        QTRY_VERIFY_WITH_TIMEOUT(Brain::instance().currentSession().has_value(), 10000);
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(server->demoEmail()));
        // The app root replaces the screen; until then it stays busy.
        QCoreApplication::processEvents();
        QVERIFY(driver.state->busy());
        QVERIFY(driver.state->error().isEmpty());
    }

    void codeFlowSignsIn() {
        AuthScreenDriver driver;
        // Loads the gate around the screen, since this test also follows the change to home after
        // the sign-in.
        QVERIFY(driver.loadGate());
        openCodeStep(driver, server->demoEmail());
        QCOMPARE(driver.text(QStringLiteral("codeSubtitle")),
                 QStringLiteral("We sent a 6-digit code to ") + server->demoEmail() + QStringLiteral("."));
        QCOMPARE(driver.focusedName(), QStringLiteral("codeField"));
        // The hint shows in the focused, empty field.
        QVERIFY(driver.item(QStringLiteral("codeHint"))->isVisible());
        QCOMPARE(driver.text(QStringLiteral("codeHint")), QStringLiteral("••••••"));
        // No caret in the middle of the centred hint.
        auto* field = driver.item(QStringLiteral("codeField"));
        auto* hint = driver.item(QStringLiteral("codeHint"));
        auto* caret = field->findChild<QQuickItem*>(QStringLiteral("codeCaret"));
        // The cursor rectangle is in the field's coordinates and is mapped into the hint's, so it
        // can be compared with the hint's painted text.
        const qreal caretX =
            hint->mapFromItem(field, field->property("cursorRectangle").toRectF().center()).x();
        // The text is centred, so half of the unpainted width lies on each side. With a width of
        // 200 and 80 painted, the text runs from 60 to 140, and a visible caret must be at or
        // beyond one of those edges.
        const qreal hintLeft = (hint->width() - hint->property("paintedWidth").toReal()) / 2;
        // Uses the field's own caret item if there is one, otherwise the built-in cursor's
        // visibility.
        const bool caretShown = caret ? caret->isVisible() : field->property("cursorVisible").toBool();
        QVERIFY2(!caretShown || caretX <= hintLeft || caretX >= hint->width() - hintLeft,
                 qPrintable(QStringLiteral("caret at %1 inside the hint from %2").arg(caretX).arg(hintLeft)));
        QVERIFY(saveScreenshot(driver.window(), QStringLiteral("auth_code")).size() > 0);

        const QString code = mailedCode(server->demoEmail());
        // Also catches a missing mail, for which mailedCode() returns an empty string.
        QCOMPARE(code.size(), 6);
        // Five digits must not submit; only the sixth does, which is why the last one is typed
        // separately below.
        driver.typeKeys(code.left(5));
        QVERIFY(!driver.state->busy());
        QVERIFY(!driver.item(QStringLiteral("codeHint"))->isVisible());
        // With digits in it, the caret is back.
        QVERIFY(caret && caret->isVisible());

        // The gate's state is a plain QObject here, so its key and fade duration are read as
        // properties.
        auto* gateState = driver.gate->property("state").value<QObject*>();
        QElapsedTimer sinceSignIn;
        QString keyAtEvent;
        // The key is read in a zero timer, after all direct handlers of the event have run, so the
        // result doesn't depend on whether the gate or this lambda was connected first.
        const auto watch =
            connect(&Brain::instance(), &Brain::authStateChanged, this, [&](AuthChangeEvent event) {
                if (event != AuthChangeEvent::signedIn) return;
                sinceSignIn.start();
                QTimer::singleShot(0, this,
                                   [&] { keyAtEvent = gateState->property("currentKey").toString(); });
            });
        // The sixth digit submits without a tap.
        driver.typeKeys(code.right(1));
        QVERIFY(driver.state->busy());
        // An empty key means the event hasn't been seen yet, so this waits for the sign-in and the
        // timer together.
        QTRY_VERIFY_WITH_TIMEOUT(!keyAtEvent.isEmpty(), 10000);
        // The lambda refers to locals of this function, so the connection is dropped once the key
        // has been read.
        disconnect(watch);
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(server->demoEmail()));

        // The gate turns to home as the event arrives and fades the sign-in screen out over 380 ms.
        QCOMPARE(keyAtEvent, QStringLiteral("home"));
        QCOMPARE(gateState->property("fadeDuration").toInt(), 380);
        auto* home = driver.gate->findChild<QQuickItem*>(QStringLiteral("homeLoader"));
        QTRY_COMPARE_WITH_TIMEOUT(home->opacity(), 1.0, 2000);
        // The pointer turns null when the screen is destroyed, which shows that it is removed
        // after the fade and not merely hidden.
        QTRY_VERIFY_WITH_TIMEOUT(driver.screen.isNull(), 2000);
        // Informational only; no check depends on the measured time.
        qInfo("home fully shown %lld ms after the signed-in event", qint64(sinceSignIn.elapsed()));
    }

    void codeFieldTakesSixDigitsOnly() {
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        openCodeStep(driver, kCodeFieldUser);
        // Letters, the dash and the blank are dropped as they are typed, which leaves 123.
        driver.typeKeys(QStringLiteral("ab1c2-3 "));
        QCOMPARE(driver.text(QStringLiteral("codeField")), QStringLiteral("123"));
        // Return with three digits gives the local message at once, without waiting for the
        // server.
        driver.press(Qt::Key_Return);
        QCOMPARE(driver.state->error(), QStringLiteral("Enter the 6-digit code from your email."));

        // A wrong code of six digits is tried at once and refused; the seventh digit never lands.
        const QString wrong = mailedCode(kCodeFieldUser) == QLatin1String("123000") ? "999" : "000";
        // With 123 in the field, typing 0007 fills it to 123000 and drops the 7. Should 123000 be
        // the mailed code, 999 is typed instead, so the attempt is still wrong.
        driver.typeKeys(wrong + QStringLiteral("7"));
        QCOMPARE(driver.text(QStringLiteral("codeField")), QStringLiteral("123") + wrong);
        QTRY_COMPARE_WITH_TIMEOUT(driver.state->error(),
                                  QStringLiteral("That code didn't work. Check it, or resend a new one."),
                                  10000);
        QVERIFY(!driver.state->busy());
        // A refused code stays in the field so that the user can correct it.
        QCOMPARE(driver.state->code(), QStringLiteral("123") + wrong);
        QVERIFY(!Brain::instance().currentSession());

        // A paste is reduced the same way.
        driver.state->setCode(QStringLiteral("98 76x"));
        // Four digits remain, so setting the code doesn't submit it and the screen isn't busy
        // below.
        QCOMPARE(driver.state->code(), QStringLiteral("9876"));
        QVERIFY(driver.fixture.waitForFrame());
        QCOMPARE(driver.text(QStringLiteral("codeField")), QStringLiteral("9876"));
        QVERIFY(!driver.state->busy());
    }

    void resendCountdown() {
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        openCodeStep(driver, kResendUser);
        // The ticker is advanced by hand, so the countdown needs no real waiting.
        QVERIFY(driver.ticker->isActive());
        QCOMPARE(driver.text(QStringLiteral("resendButton")), QStringLiteral("Resend code in 30s"));
        QVERIFY(!driver.item(QStringLiteral("resendButton"))->isEnabled());
        driver.ticker->advance(3);
        QCOMPARE(driver.text(QStringLiteral("resendButton")), QStringLiteral("Resend code in 27s"));
        // The steps add up to the full 30 seconds: 3 leaves 27, 26 more leaves 1, and the last one
        // enables the button. The stop at 1 shows that it isn't enabled early.
        driver.ticker->advance(26);
        QCOMPARE(driver.text(QStringLiteral("resendButton")), QStringLiteral("Resend code in 1s"));
        QVERIFY(!driver.item(QStringLiteral("resendButton"))->isEnabled());
        driver.ticker->advance(1);
        QCOMPARE(driver.text(QStringLiteral("resendButton")), QStringLiteral("Resend code"));
        QVERIFY(driver.item(QStringLiteral("resendButton"))->isEnabled());
        QVERIFY(!driver.ticker->isActive());

        // 30 s is inside the service's one-minute limit: the resend is refused, the step stays.
        feedbackSpy->clear();
        QVERIFY(driver.click(QStringLiteral("resendButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!driver.state->busy(), 10000);
        QCOMPARE(driver.state->step(), Step::Code);
        // The refusal puts no banner on the code step; heavy feedback is its only sign there until
        // the user goes back.
        QVERIFY(driver.state->error().isEmpty());
        QCOMPARE(test_support::signalValues<Kind>(*feedbackSpy),
                 (QList<Kind>{Kind::LightImpact, Kind::HeavyImpact}));
        // A refused resend starts no new countdown, so the button can be used again.
        QVERIFY(!driver.ticker->isActive());

        // Its message shows in the e-mail field once the user goes back to it.
        driver.press(Qt::Key_Escape);
        QCOMPARE(driver.state->step(), Step::Email);
        QCOMPARE(driver.text(QStringLiteral("emailError")),
                 QStringLiteral("Could not send the code. Check the email and try again."));
    }

    void changeEmailKeepsTheForm() {
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        // A password of blanks is entered now and used at the end, after it has been through the
        // code step and the intro.
        QVERIFY(driver.type(QStringLiteral("passwordField"), QStringLiteral("   ")));
        QVERIFY(driver.type(QStringLiteral("emailField"), kChangeUser));
        QVERIFY(driver.click(QStringLiteral("sendCodeButton")));
        QTRY_COMPARE_WITH_TIMEOUT(driver.state->step(), Step::Code, 10000);
        // Too few digits to submit; they are there to show that changing the address discards
        // them.
        driver.typeKeys(QStringLiteral("42"));
        QVERIFY(driver.click(QStringLiteral("changeEmailButton")));
        QCOMPARE(driver.state->step(), Step::Email);
        // Going back clears the code and stops the countdown, while the address and password are
        // kept.
        QCOMPARE(driver.state->code(), QString());
        QCOMPARE(driver.state->resendSeconds(), 0);
        QVERIFY(!driver.ticker->isActive());
        QCOMPARE(driver.text(QStringLiteral("emailField")), kChangeUser);
        QCOMPARE(driver.text(QStringLiteral("passwordField")), QStringLiteral("   "));
        QCOMPARE(driver.focusedName(), QStringLiteral("emailField"));

        // Tab walks the form in reading order.
        const QStringList order{QStringLiteral("passwordField"), QStringLiteral("signInButton"),
                                QStringLiteral("sendCodeButton"), QStringLiteral("backButton")};
        // The walk starts at the e-mail field, whose focus was checked just above; each Tab must
        // land on the next name.
        for (const QString& next : order) {
            driver.press(Qt::Key_Tab);
            QCOMPARE(driver.focusedName(), next);
        }

        // A password of spaces counts as entered and is sent as it is.
        driver.press(Qt::Key_Escape);
        QCOMPARE(driver.state->step(), Step::Intro);
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        QCOMPARE(driver.state->password(), QStringLiteral("   "));
        QVERIFY(driver.click(QStringLiteral("signInButton")));
        // Being busy shows that the blanks passed the local check, since an empty password is
        // refused without a request. The server then rejects them as a wrong password.
        QVERIFY(driver.state->busy());
        QTRY_COMPARE_WITH_TIMEOUT(driver.state->passwordError(), QStringLiteral("Wrong email or password."),
                                  10000);
    }

    void unknownAddressHasNoAccount() {
        devserver::Database database(dataDir.filePath(QStringLiteral("devserver.sqlite3")));
        // Read before the request, so the query below sees only rows this test caused.
        const qint64 lastId = lastClientErrorId();
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        QVERIFY(driver.type(QStringLiteral("emailField"), QStringLiteral("nobody@pelmora.test")));
        QVERIFY(driver.click(QStringLiteral("sendCodeButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!driver.state->busy(), 10000);
        // The refusal appears under the field, without a banner, and the screen stays on the
        // e-mail step.
        QCOMPARE(driver.state->emailError(), QStringLiteral("No Pelmora account uses that email"));
        QCOMPARE(driver.state->step(), Step::Email);
        QVERIFY(driver.state->error().isEmpty());

        // The failed request is written to the client error log with the failure's text form.
        const auto rows = [&] {
            // Queries afresh on each call, so the wait below can poll until the row has been
            // written.
            return database.query(
                QStringLiteral("SELECT area, message, detail, user_id FROM client_errors WHERE id > ?1"),
                {lastId});
        };
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), size_t(1), 5000);
        const QVariantMap row = rows().front();
        QCOMPARE(row.value(QStringLiteral("area")).toString(), QStringLiteral("auth"));
        QCOMPARE(row.value(QStringLiteral("message")).toString(), QStringLiteral("requestEmailOtp failed"));
        QCOMPARE(
            row.value(QStringLiteral("detail")).toString(),
            QStringLiteral(
                "AuthException(message: Signups not allowed for otp, statusCode: 422, code: otp_disabled)"));
        // Nobody is signed in, so the row carries no user.
        QVERIFY(row.value(QStringLiteral("user_id")).isNull());
    }

    void leavingDropsTheResult() {
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        QVERIFY(driver.type(QStringLiteral("emailField"), server->demoEmail()));
        QVERIFY(driver.type(QStringLiteral("passwordField"), QStringLiteral("not the password")));
        QVERIFY(driver.click(QStringLiteral("signInButton")));
        QVERIFY(driver.state->busy());
        // Cleared after the click, so that the feedback of submitting isn't mistaken for feedback
        // of the late refusal.
        feedbackSpy->clear();
        driver.close();
        // The refusal arrives after the screen is gone and changes nothing.
        QTest::qWait(500);
        // There is no signal to wait for when nothing should happen, hence the fixed wait above; a
        // late handler would show up here as a heavy impact.
        QVERIFY(test_support::signalValues<Kind>(*feedbackSpy).isEmpty());
        QVERIFY(!Brain::instance().currentSession());
    }

    // Signs out while the server still runs, then destroys it before the data directory goes.
    // Brain outlives both.
    void cleanupTestCase() {
        signOut();
        server.reset();
    }
};

QTEST_MAIN(TestAuthScreen)
#include "tst_auth_screen.moc"
