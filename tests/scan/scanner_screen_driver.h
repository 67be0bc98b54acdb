#pragma once
// Loads the scanner screen with a state of the test's making in an offscreen window.
#include "scan/scanner_screen_state.h"
#include "support/qml_fixture.h"

#include <QAccessible>
#include <QQuickItem>
#include <memory>

struct ScannerScreenDriver {
    // The state outlives the screen that binds to it.
    std::unique_ptr<ScannerScreenState> owned;
    ScannerScreenState* state = nullptr;
    testing::QmlFixture fixture;
    QObject* screen = nullptr;

    explicit ScannerScreenDriver(std::unique_ptr<ScannerScreenState> made)
        : owned(std::move(made))
        , state(owned.get()) {
        screen = fixture.load(QStringLiteral("qrc:/qt/qml/Pelmora/Scan/ScannerScreen.qml"),
                              {{QStringLiteral("screenState"), QVariant::fromValue(state)}});
    }
    QQuickItem* item(const QString& name) const { return fixture.find<QQuickItem>(name); }
    // A press as a screen reader gives it; false when the control has no press action.
    bool press(const QString& name) const {
        QQuickItem* control = item(name);
        QAccessibleInterface* access = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
        if (!access || !access->actionInterface()) return false;
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    QString cardTitle() const {
        QQuickItem* card = item(QStringLiteral("resultCard"));
        return card && card->isVisible() ? card->property("title").toString() : QString();
    }
};
