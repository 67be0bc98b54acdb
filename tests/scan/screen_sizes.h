#pragma once
// Saves what a screen test shows at the desktop size and at the narrow one (430 × 900), then
// puts the window back to the desktop size.
#include "support/qml_fixture.h"
#include "support/screenshot.h"

#include <QQuickItem>
#include <QTest>

inline bool saveAtBothSizes(testing::QmlFixture& fixture, const QString& name) {
    const auto sizeTo = [&](int width, int height) {
        fixture.window()->resize(width, height);
        if (QQuickItem* root = fixture.rootItem()) root->setSize(QSizeF(width, height));
        return fixture.waitForFrame();
    };
    const bool saved = sizeTo(testing::windowWidth, testing::windowHeight) &&
                       !testing::saveScreenshot(fixture.window(), name + QStringLiteral("-1180x760")).isEmpty() &&
                       sizeTo(430, 900) &&
                       !testing::saveScreenshot(fixture.window(), name + QStringLiteral("-430x900")).isEmpty();
    sizeTo(testing::windowWidth, testing::windowHeight);
    return saved;
}
