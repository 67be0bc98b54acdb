#pragma once
// Drives the security and profile screens in an offscreen window with the app's snack bar and
// dialog hosts: opened as a page on a root navigator, or embedded through a RouteView. Finds parts
// by object name, clicks and types as a user would, saves screenshots at both window sizes and
// walks the accessibility tree.

#include "account/debounce_timer.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "support/qml_fixture.h"
#include "support/screenshot.h"
#include "ui/dialogs.h"
#include "ui/snack_bar.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtTest>
#include <functional>

namespace testing {

inline constexpr int narrowWidth = 430;
inline constexpr int narrowHeight = 900;

// A delay the test fires by hand; it remembers every start.
class ManualDebounce : public DebounceTimer {
    Q_OBJECT
public:
    void start(int delayMs) override {
        m_active = true;
        ++starts;
        lastDelay = delayMs;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire() {
        if (!m_active) return;
        m_active = false;
        emit fired();
    }
    int starts = 0;
    int lastDelay = 0;

private:
    bool m_active = false;
};

class ScreenHost {
public:
    // Its window shows what its screens post, as the app root's does.
    ScreenHost() { SnackBar::instance().showNotices(m_noticesShown); }

    // The route as a page of its own over an empty first page.
    bool openPage(Route::Name route) {
        if (!fixture.loadInline(
                "Item {\n"
                "  PelmoraNavigator { objectName: \"navigator\"; anchors.fill: parent; focus: true;"
                " initialItem: Item {} }\n"
                "  SnackBarHost {}\n"
                "  DialogHost {}\n"
                "}\n"))
            return false;
        screen = Navigator::instance().open(route);
        return ready();
    }

    // The route as the home shows it: embedded, without a back control.
    bool openEmbedded(Route::Name route) {
        QQuickItem* root = qobject_cast<QQuickItem*>(fixture.loadInline(
            "Item {\n"
            "  property int route\n"
            "  RouteView { objectName: \"routeView\"; anchors.fill: parent; route: parent.route;"
            " focus: true }\n"
            "  SnackBarHost {}\n"
            "  DialogHost {}\n"
            "}\n",
            {{QStringLiteral("route"), int(route)}}));
        if (!root) return false;
        auto* view = root->findChild<QQuickItem*>(QStringLiteral("routeView"));
        screen = view ? view->property("screen").value<QQuickItem*>() : nullptr;
        return ready();
    }

    // The whole app root (navigator over the AuthGate, hosts), for flows that end at the gate.
    bool openAppRoot() {
        auto* window = qobject_cast<QQuickWindow*>(fixture.load(QStringLiteral("DovuvevUdeApp")));
        if (!window) return false;
        window->requestActivate();
        return QTest::qWaitForWindowActive(window, testing::windowWaitMs) && fixture.waitForFrame();
    }

    template <typename State> State* state() const {
        return screen ? screen->property("screenState").value<State*>() : nullptr;
    }

    QQuickWindow* window() const { return fixture.window(); }

    void resize(int width, int height) {
        window()->resize(width, height);
        if (QQuickItem* root = fixture.rootItem()) root->setSize(QSizeF(width, height));
        QTRY_COMPARE(window()->contentItem()->size(), QSizeF(width, height));
        // Popups follow the overlay on the next polish.
        QTest::qWait(50);
        QVERIFY(fixture.waitForFrame());
    }

    // Saves the window at the desktop and the narrow size, in that order, and returns to the first.
    void screenshots(const QString& name) {
        QVERIFY(fixture.waitForFrame());
        QVERIFY(!saveScreenshot(window(), name + QStringLiteral("_desktop")).isEmpty());
        resize(narrowWidth, narrowHeight);
        QVERIFY(!saveScreenshot(window(), name + QStringLiteral("_narrow")).isEmpty());
        resize(windowWidth, windowHeight);
    }

    // Walks the visual tree from the window's content (pages, popups in the overlay, repeated rows).
    static QQuickItem* findIn(QQuickItem* root, const QString& objectName) {
        if (!root) return nullptr;
        if (root->objectName() == objectName) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = findIn(child, objectName)) return found;
        return nullptr;
    }

    QQuickItem* find(const QString& objectName) const { return findIn(window()->contentItem(), objectName); }

    QQuickItem* item(const QString& objectName) const {
        QQuickItem* found = find(objectName);
        if (!found) qFatal("no item named %s", qPrintable(objectName));
        return found;
    }

    QString text(const QString& objectName) const { return item(objectName)->property("text").toString(); }

    // A non-visual object declared in an item (a Popup), by object name.
    static QObject* objectIn(QQuickItem* root, const QString& objectName) {
        if (!root) return nullptr;
        if (QObject* found = root->findChild<QObject*>(objectName, Qt::FindDirectChildrenOnly)) return found;
        for (QQuickItem* child : root->childItems())
            if (QObject* found = objectIn(child, objectName)) return found;
        return nullptr;
    }

    QObject* object(const QString& objectName) const {
        QObject* found = objectIn(window()->contentItem(), objectName);
        if (!found) qFatal("no object named %s", qPrintable(objectName));
        return found;
    }

    bool focused(const QString& objectName) const {
        QQuickItem* found = find(objectName);
        return found && found->hasActiveFocus();
    }

    bool shown(const QString& objectName) const {
        QQuickItem* found = find(objectName);
        return found && found->isVisible();
    }

    // A real click in the middle of a visible item.
    bool click(const QString& objectName) { return clickItem(find(objectName)); }

    bool clickItem(QQuickItem* target) {
        if (!target || !target->isVisible()) return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    void typeKeys(const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(window(), c.toLatin1());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window(), key, modifiers);
    }

    // Everything the accessibility tree says, as "role:name" lines, for lookups by name.
    QAccessibleInterface* accessible(const QString& name, QAccessible::Role role) const {
        QAccessibleInterface* found = nullptr;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (!node || found) return;
            if (node->role() == role && node->text(QAccessible::Name) == name && !node->state().invisible) {
                found = node;
                return;
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(window()));
        return found;
    }

    // The Press action a screen reader sends, to a control found by object name.
    bool pressItem(const QString& objectName) const {
        QQuickItem* target = find(objectName);
        QAccessibleInterface* node = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        if (!node || !node->actionInterface()) return false;
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    // The Press action a screen reader sends, to a control found by role and name.
    bool pressAccessible(const QString& name, QAccessible::Role role = QAccessible::Button) const {
        QAccessibleInterface* node = accessible(name, role);
        if (!node || !node->actionInterface()) return false;
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    QmlFixture fixture;
    QPointer<QQuickItem> screen;

private:
    QObject m_noticesShown;

    bool ready() {
        if (!screen) return false;
        window()->requestActivate();
        if (!QTest::qWaitForWindowActive(window(), testing::windowWaitMs)) return false;
        // A pushed page slides in; it is looked at once it has arrived.
        QQuickItem* stack = Navigator::instance().stackView();
        if (stack && !QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000))
            return false;
        return fixture.waitForFrame();
    }
};

// Ends the snack bar on show and every one waiting, so the next test sees only its own.
inline void clearSnackBars() {
    while (SnackBar::instance().showing())
        SnackBar::instance().dismiss();
}

} // namespace testing
