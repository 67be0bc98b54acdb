/*
 * Gives an already created window its size limits, starting place and look, working in plain
 * geometry and never showing it.
 */
#include "main_window.h"

#include "app_icon.h"
#include "platform/app_identity.h"

#include <QQuickWindow>
#include <QScreen>

namespace MainWindow {

void applyMainWindowSetup(QQuickWindow* window, QScreen* screen) {
    window->setMinimumSize(minimumContentSize);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Centres within the area: 1920x1040 at (0, 0) gives x (1920 - 1180) / 2 = 370 and y (1040
        // - 760) / 2 = 140.
        window->setGeometry(area.x() + (area.width() - initialContentSize.width()) / 2,
                            area.y() + (area.height() - initialContentSize.height()) / 2,
                            initialContentSize.width(), initialContentSize.height());
    } else {
        window->setGeometry(window->geometry());
    }
    window->setTitle(QString::fromLatin1(AppIdentity::applicationName));
    window->setIcon(AppIcon::icon());
    window->setFlag(Qt::FramelessWindowHint, false);
    window->setColor(backgroundColor);
}

} // namespace MainWindow
