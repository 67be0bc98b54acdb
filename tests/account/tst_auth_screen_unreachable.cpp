// A code request that never reaches the backend must read as a sending failure, never as a
// missing account. The backend address comes from PELMORA_BACKEND_URL (see CMakeLists.txt).

#include "auth_screen_driver.h"
#include "backend/brain.h"
#include "platform/feedback.h"
#include "support/signal_values.h"
#include "support/wait_task.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace testing;

// Plays one sign-in code request through the real form and checks that its failure lands beside
// the email field, with the form still on the email step. Setup needs a backend address in the
// environment and an initialized Brain before the driver loads the screen.
class TestAuthScreenUnreachable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(!qEnvironmentVariableIsEmpty("PELMORA_BACKEND_URL"));
        test_support::waitTask(Brain::instance().initialize());
    }

    void codeRequestFailsToSend() {
        AuthScreenDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.click(QStringLiteral("signInLink")));
        QVERIFY(driver.type(QStringLiteral("emailField"), QStringLiteral("someone@example.com")));
        // Created after the link click and the typing, so the exact list compared below holds only
        // what sending and its failure produce.
        QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
        QVERIFY(driver.click(QStringLiteral("sendCodeButton")));
        // Read with no wait after the click: the form must be busy already, or the wait below
        // could pass before the request had begun.
        QVERIFY(driver.state->busy());

        QTRY_VERIFY_WITH_TIMEOUT(!driver.state->busy(), 30000);
        QCOMPARE(driver.state->emailError(),
                 QStringLiteral("Could not send the code. Check the email and try again."));
        QCOMPARE(driver.state->step(), AuthScreenState::Step::Email);
        QVERIFY(driver.state->error().isEmpty());
        QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback),
                 (QList<Feedback::Kind>{Feedback::Kind::LightImpact, Feedback::Kind::HeavyImpact}));
        // The item is read after a frame, once the screen has had the chance to show the new
        // state.
        QVERIFY(driver.fixture.waitForFrame());
        QCOMPARE(driver.item(QStringLiteral("emailError"))->property("text").toString(),
                 driver.state->emailError());
    }
};

QTEST_MAIN(TestAuthScreenUnreachable)
#include "tst_auth_screen_unreachable.moc"
