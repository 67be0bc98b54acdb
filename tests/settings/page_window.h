#pragma once
// A window like the app root's for one screen: the root navigator over an empty bottom page, with
// the dialog and snack bar hosts, and the helpers the settings and products tests share.

#include "support/qml_fixture.h"
#include "support/screenshot.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace testing {

inline constexpr auto pageWindowQml =
    "Item {\n"
    "  PelmoraNavigator { anchors.fill: parent; initialItem: PelmoraBackground {} }\n"
    "  DialogHost {}\n"
    "  SnackBarHost {}\n"
    "}\n";

// The two window sizes every screen is looked at in: the desktop one and a phone-wide one.
inline const QList<QSize> screenSizes{QSize(windowWidth, windowHeight), QSize(430, 900)};

// Saves <name>_<w>x<h>.png at both sizes and leaves the window at the desktop size; false when a
// picture could not be taken.
inline bool shootBothSizes(QmlFixture& fixture, const QString& name) {
    bool saved = true;
    for (const QSize& size : screenSizes) {
        fixture.rootItem()->setSize(size);
        fixture.window()->resize(size);
        fixture.waitForFrame();
        const QString file = name + QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        saved = !saveScreenshot(fixture.window(), file).isEmpty() && saved;
    }
    fixture.rootItem()->setSize(screenSizes.first());
    fixture.window()->resize(screenSizes.first());
    fixture.waitForFrame();
    return saved;
}

// Waits until the window's snack bar has come fully into view.
inline bool snackBarSettled(QmlFixture& fixture) {
    auto* bar = fixture.rootItem()->findChild<QQuickItem*>(QStringLiteral("snackBar"));
    return bar && QTest::qWaitFor([bar] { return bar->opacity() == 1.0; }, 3000);
}

// Clicks the middle of an item's left part (away from a trailing control), after giving it the
// keyboard so that its list scrolls it into view.
inline void clickRow(QQuickWindow* window, QQuickItem* row, qreal x = 30) {
    row->forceActiveFocus();
    QCoreApplication::processEvents();
    const QPointF point = row->mapToScene(QPointF(x, row->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, point.toPoint());
}

inline void clickCentre(QQuickWindow* window, QQuickItem* item) {
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, point.toPoint());
}

// What a screen reader's Press does.
inline bool accessiblePress(QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible || !accessible->actionInterface()) return false;
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace testing
