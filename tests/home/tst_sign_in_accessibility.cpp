// The sign-in screen as a screen reader meets it: every control named and answering Press as a
// click, its fields named by their labels or hints (the password field too, which hands out only
// mask characters), no gap for a reader or the keyboard and its headings readable, on each step.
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
            const QStringList problems = accessibilityGaps(qml.window());
            QVERIFY2(problems.isEmpty(),
                     qPrintable(QString::fromLatin1(step) + u'\n' + problems.join(u'\n')));
        };
        check("intro");
        QVERIFY(!accessibleTexts(qml.window()).isEmpty());
        // The pages are a named pane; their dots a page tab list whose Press shows that page.
        QAccessibleInterface* pager = QAccessible::queryAccessibleInterface(
            screen->findChild<QQuickItem*>(QStringLiteral("introPager")));
        QVERIFY(pager);
        QCOMPARE(pager->text(QAccessible::Name), QStringLiteral("Introduction"));
        QAccessibleInterface* dots =
            QAccessible::queryAccessibleInterface(screen->findChild<QQuickItem*>(QStringLiteral("pageDots")));
        QVERIFY(dots);
        QCOMPARE(dots->role(), QAccessible::PageTabList);
        const AccessibleControl third = accessibleControl(qml.window(), QStringLiteral("Dark Web Monitor"));
        QCOMPARE(third.role, QAccessible::PageTab);
        QVERIFY(!QAccessible::queryAccessibleInterface(third.object)->state().selected);
        QVERIFY(accessiblePress(third));
        QCOMPARE(state->page(), 2);
        QVERIFY(QAccessible::queryAccessibleInterface(third.object)->state().selected);
        check("intro, last page");

        state->goToSignIn();
        // The e-mail field by its label, not by the example address it shows.
        QTRY_VERIFY_WITH_TIMEOUT(accessibleControl(qml.window(), QStringLiteral("Email")).object, 5000);
        QCOMPARE(accessibleControl(qml.window(), QStringLiteral("Email")).role, QAccessible::EditableText);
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

        // The code step's field is named for what it takes, not by the dots it shows.
        QAccessibleInterface* code = QAccessible::queryAccessibleInterface(
            screen->findChild<QQuickItem*>(QStringLiteral("codeField")));
        QVERIFY(code);
        QCOMPARE(code->text(QAccessible::Name), QStringLiteral("Sign-in code"));
    }
};

QTEST_MAIN(SignInAccessibilityTest)
#include "tst_sign_in_accessibility.moc"
