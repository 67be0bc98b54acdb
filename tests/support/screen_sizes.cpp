/*
 * Combines resizing, waiting and saving in that order, so the picture shows the layout at the new
 * size. Each failed step stops the rest; "auth_intro" at the narrow size is saved as
 * auth_intro_narrow.png.
 */
#include "support/screen_sizes.h"

#include "support/screenshot.h"

#include <QtTest>

namespace testing {

bool showAtSize(QmlFixture& fixture, const ScreenSize& size, const QString& name) {
    if (!fixture.resize(size.size)) {
        qWarning("showAtSize: the window did not take %dx%d", size.size.width(), size.size.height());
        return false;
    }
    if (!fixture.waitForFrame()) {
        qWarning("showAtSize: no frame at %s size", size.name);
        return false;
    }
    return !saveScreenshot(fixture.window(), name + QLatin1Char('_') + QLatin1String(size.name)).isEmpty();
}

} // namespace testing
