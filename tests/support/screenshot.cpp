/*
 * Grabs a window into an image and writes it as a PNG file, creating the folder first because
 * saving does not create it. Each failure prints a warning and returns an empty path, which
 * callers test for.
 */
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QtTest>

namespace testing {
QString saveScreenshot(QQuickWindow* window, const QString& name) {
    if (!window) {
        qWarning("saveScreenshot: no window");
        return {};
    }
    // A relative default, so it depends on the directory the test is run from.
    const QString dir = qEnvironmentVariableIsSet("PELMORA_SCREENSHOT_DIR")
                            ? qEnvironmentVariable("PELMORA_SCREENSHOT_DIR")
                            : QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    const QImage image = window->grabWindow();
    if (image.isNull()) {
        qWarning("saveScreenshot: the window gave no image");
        return {};
    }
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        qWarning("saveScreenshot: cannot write %s", qPrintable(path));
        return {};
    }
    return path;
}
} // namespace testing
