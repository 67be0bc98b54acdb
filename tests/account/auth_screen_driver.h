#pragma once
// Drives the real sign-in screen in an offscreen window: finds its parts, types and clicks as a
// user would, and steps the resend countdown by hand.

#include "account/auth_screen_state.h"
#include "support/qml_fixture.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtTest>

namespace testing {

// A countdown clock the test advances one second at a time.
class ManualTicker : public CountdownTicker {
    Q_OBJECT
public:
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void advance(int seconds) {
        for (int i = 0; i < seconds && m_active; ++i)
            emit ticked();
    }

private:
    bool m_active = false;
};

class AuthScreenDriver {
public:
    // Loads AuthScreen and gives its state a manual ticker.
    bool load() {
        auto* made = new AuthScreenState();
        auto* item = qobject_cast<QQuickItem*>(
            fixture.load(QStringLiteral("AuthScreen"),
                         {{QStringLiteral("screenState"), QVariant::fromValue<QObject*>(made)}}));
        if (!item) {
            delete made;
            return false;
        }
        made->setParent(item);
        return attach(item);
    }

    // Loads the app root's gate, signed out, and drives the sign-in screen inside it.
    bool loadGate() {
        gate = qobject_cast<QQuickItem*>(fixture.load(QStringLiteral("AuthGate")));
        return gate && attach(gate->property("authScreen").value<QQuickItem*>());
    }

    bool attach(QQuickItem* authScreen) {
        screen = authScreen;
        if (!screen) return false;
        state = screen->property("screenState").value<AuthScreenState*>();
        if (!state) return false;
        ticker = new ManualTicker;
        state->setTicker(ticker);
        window()->requestActivate();
        return QTest::qWaitForWindowActive(window(), testing::windowWaitMs) && fixture.waitForFrame();
    }

    QQuickWindow* window() const { return fixture.window(); }

    // Walks the visual tree, which also holds the items a Repeater made.
    static QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
        if (!root) return nullptr;
        if (root->objectName() == objectName) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = findItem(child, objectName)) return found;
        return nullptr;
    }

    QQuickItem* item(const QString& objectName) const {
        QQuickItem* found = findItem(screen, objectName);
        if (!found) qFatal("no item named %s", qPrintable(objectName));
        return found;
    }

    QString text(const QString& objectName) const { return item(objectName)->property("text").toString(); }

    QString focusedName() const {
        auto* focused = window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }

    // A real pointer click in the middle of a visible item.
    bool click(const QString& objectName) {
        QQuickItem* target = item(objectName);
        if (!target || !target->isVisible()) return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    // Focuses a field by clicking it, then types.
    bool type(const QString& fieldName, const QString& keys) {
        if (!click(fieldName)) return false;
        typeKeys(keys);
        return true;
    }

    // Key presses into whatever has the focus, one character at a time.
    void typeKeys(const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(window(), c.toLatin1());
    }

    void press(Qt::Key key) { QTest::keyClick(window(), key); }

    void close() {
        fixture.loadInline("Item {}");
        screen = nullptr;
        state = nullptr;
        ticker = nullptr;
    }

    QmlFixture fixture;
    QPointer<QQuickItem> gate;
    QPointer<QQuickItem> screen;
    QPointer<AuthScreenState> state;
    QPointer<ManualTicker> ticker;
};

} // namespace testing
