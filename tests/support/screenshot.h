#pragma once
// Saves what a window shows as $PELMORA_SCREENSHOT_DIR/<name>.png (default: ./screenshots).

#include <QString>

class QQuickWindow;

namespace testing {
// Grabs the window's next frame and writes it; returns the file path, or an empty string (with a
// QTest failure message) when nothing could be grabbed or written.
QString saveScreenshot(QQuickWindow* window, const QString& name);
} // namespace testing
