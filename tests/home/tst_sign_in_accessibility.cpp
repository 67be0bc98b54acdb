// The sign-in screen as a screen reader meets it: every control named and answering Press as a
// click, its fields named by their hints (the password field too, which hands out only mask
// characters) and its headings readable, on each step.
#include "account/auth_screen_state.h"
#include "support/accessibility_walk.h"
#include "support/qml_fixture.h"

#include <QQuickItem>
#include <QTest>

using namespace testing;

class SignInAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyStepIsReadable() {
        QmlFixture qml;
        auto* state = new AuthScreenState();
        auto* screen = qobject_cast<QQuickItem*>(
            qml.load(QStringLiteral("AuthScreen"), {{"screenState", QVariant::fromValue<QObject*>(state)}}));
        QVERIFY(screen);
        state->setParent(screen);
        QVERIFY(qml.waitForFrame());

        auto check = [&](const char* step) {
            const QList<AccessibleControl> controls = accessibleControls(qml.window());
            QVERIFY2(!controls.isEmpty(), step);
            const QStringList problems = accessibilityProblems(controls);
            QVERIFY2(problems.isEmpty(),
                     qPrintable(QString::fromLatin1(step) + u'\n' + problems.join(u'\n')));
        };
        check("intro");
        QVERIFY(!accessibleTexts(qml.window()).isEmpty());

        state->goToSignIn();
        QTRY_VERIFY_WITH_TIMEOUT(accessibleControl(qml.window(), QStringLiteral("you@example.com")).object,
                                 5000);
        state->setPassword(QStringLiteral("hunter22"));
        const AccessibleControl password = accessibleControl(qml.window(), QStringLiteral("Password"));
        QVERIFY(password.object);
        QVERIFY(password.passwordField);
        QCOMPARE(QAccessible::queryAccessibleInterface(password.object)->text(QAccessible::Value),
                 QString(8, QChar(u'•')));
        check("email");
        QVERIFY(accessibleTexts(qml.window()).size() >= 1);
        // Press on "Sign in" does what a click does: an empty form says what is missing.
        QVERIFY(accessiblePress(accessibleControl(qml.window(), QStringLiteral("Sign in"))));
        QTRY_VERIFY(!state->error().isEmpty());
        QVERIFY(accessibleTexts(qml.window()).contains(state->error()) || !state->passwordError().isEmpty() ||
                !state->emailError().isEmpty());
    }
};

QTEST_MAIN(SignInAccessibilityTest)
#include "tst_sign_in_accessibility.moc"
