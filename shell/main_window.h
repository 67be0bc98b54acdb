#pragma once

#include <QColor>
#include <QSize>

class QQuickWindow;
class QScreen;

namespace MainWindow {

inline constexpr QSize minimumContentSize{980, 640};
inline constexpr QSize initialContentSize{1180, 760};
inline constexpr QColor backgroundColor{0x0B, 0x0B, 0x0F};

// The main window's set-up once the library's root window exists: minimum size, the initial
// size centred on the screen's available area (without a screen the current geometry is kept),
// title, the app's icon, background colour. System decorations stay; the library's root item lets the user move
// the window by dragging its background.
void applyMainWindowSetup(QQuickWindow* window, QScreen* screen);

} // namespace MainWindow
