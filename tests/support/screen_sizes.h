#pragma once
// A screen test at the two sizes every screen must fit: the app's desktop window and a narrow one.
//
//   for (const ScreenSize& size : screenSizes) {
//       QVERIFY(showAtSize(fixture, size, QStringLiteral("auth_intro")));
//       QVERIFY(fixture.find<QQuickItem>("signInLink")->isVisible());
//   }

#include "support/qml_fixture.h"

#include <QSize>
#include <QString>
#include <array>

namespace testing {

struct ScreenSize {
    const char* name;
    QSize size;
};

inline constexpr ScreenSize desktopSize{"desktop", {windowWidth, windowHeight}};
inline constexpr ScreenSize narrowSize{"narrow", {430, 900}};
inline constexpr std::array<ScreenSize, 2> screenSizes{desktopSize, narrowSize};

// Resizes the fixture's window and its root item, waits for the frame at that size and saves it
// as "<name>_<size>.png". False (with a warning) when the window did not render or save.
bool showAtSize(QmlFixture& fixture, const ScreenSize& size, const QString& name);

} // namespace testing
