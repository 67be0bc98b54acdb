// The desktop's states: the settings screen's desktop section, the status icon's menu while
// connected (drawn from the real menu, as a desktop's status area shows it), and the question
// quitting asks while connected.
#include "desktop/desktop_settings.h"
#include "desktop_presence.h"
#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "platform/linux/freedesktop_notifications.h"
#include "platform/linux/status_icon.h"
#include "tour.h"
#include "ui/dialogs.h"
#include "vpn/vpn_connection.h"

#include <QDir>
#include <QGuiApplication>
#include <QMenu>

namespace {

// Drives the desktop's own surfaces through the live VpnConnection, which each connected step
// reaches from home(). The settings step only opens a page and returns to the root, while the menu
// and quit steps connect if needed and disconnect at the end. Both of these build their desktop
// object, a StatusIcon or a DesktopPresence, for the length of the step. Failures are thrown as
// TourError, including a home state of an unexpected type.
HomeScreenState* home(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state;
}

} // namespace

PELMORA_TOUR_STEP(900, "desktop.settings", [](tour::Tour& tour) -> QCoro::Task<> {
    home(tour)->openSettings();
    co_await tour.waitFor(
        [&tour] { return tour.window()->findChild<QQuickItem*>(QStringLiteral("keepRunningRow")); },
        QStringLiteral("the settings screen's desktop section"));
    for (const auto& [size, suffix] :
         {std::pair{tour::Tour::desktopSize, "desktop"}, {tour::Tour::phoneSize, "phone"}}) {
        co_await tour.resize(size);
        co_await tour.settle();
        // Each size needs its own scroll, since the row's place changes with the layout.
        tour.scrollIntoView(QStringLiteral("keepRunningRow"));
        co_await tour.shotAsIs(QStringLiteral("settings-desktop-section-") + QLatin1String(suffix));
    }
    co_await tour.resize(tour::Tour::desktopSize);
    Navigator::instance().popToRoot();
    co_await tour.settle();
});

PELMORA_TOUR_STEP(910, "desktop.status-menu", [](tour::Tour& tour) -> QCoro::Task<> {
    VpnConnection* connection = home(tour)->connection();
    if (!connection->isConnected()) {
        // A connection already on its way is left alone and merely awaited; toggling starts one
        // only from a settled, disconnected state.
        if (!connection->isBusy()) connection->toggle();
        co_await tour.waitFor(
            [connection] { return connection->isConnected() && !connection->recents().isEmpty(); },
            QStringLiteral("connected with a recent location"));
    }
    StatusIcon icon;
    QMenu* menu = icon.menu();
    // The menu is never popped up here, so it is sized to its entries before grab() renders it.
    menu->adjustSize();
    // The menu is a widget of its own and not part of the tour's window, so it is saved straight
    // to the output folder.
    const QString path = QDir(tour.outputDir()).filePath(QStringLiteral("status-menu-connected.png"));
    if (!menu->grab().save(path)) throw tour::TourError("cannot write " + path.toStdString());
    const QString iconPath = QDir(tour.outputDir()).filePath(QStringLiteral("status-icon-protected.png"));
    // The icon is drawn for the tone the live StatusIcon reports, so this must run before the
    // toggle below disconnects.
    if (!StatusIcon::iconFor(icon.tone()).pixmap(64).save(iconPath))
        throw tour::TourError("cannot write " + iconPath.toStdString());
    connection->toggle();
    co_await tour.waitFor([connection] { return !connection->isConnected() && !connection->isBusy(); },
                          QStringLiteral("disconnected"));
});

// Closing the window while connected on a desktop without a status area asks what the icon's Quit
// asks; the question is dismissed, so the app and the tunnel go on.
PELMORA_TOUR_STEP(920, "desktop.quit-question", [](tour::Tour& tour) -> QCoro::Task<> {
    VpnConnection* connection = home(tour)->connection();
    if (!connection->isConnected()) {
        if (!connection->isBusy()) connection->toggle();
        co_await tour.waitFor([connection] { return connection->isConnected(); },
                              QStringLiteral("connected"));
    }
    DesktopPresence presence(*qGuiApp, DesktopSettings::instance(), nullptr, false);
    bool quit = false;
    // Quitting is replaced by a flag, so a wrong yes is recorded and reported below instead of
    // ending the tour.
    presence.setQuitAction([&quit] { quit = true; });
    presence.setWindow(tour.window());
    tour.window()->close();
    // Checked with no wait in between: the question has to open during close() itself, and the
    // window has to stay visible.
    if (!Dialogs::instance().isOpen() || !tour.window()->isVisible())
        throw tour::TourError("closing while connected asked nothing");
    co_await tour.shot(QStringLiteral("desktop-quit-connected"));
    co_await tour.dismissDialog();
    // Two signs of a wrong yes are tested: the quit action ran, or the tunnel went down.
    if (quit || !connection->isConnected())
        throw tour::TourError("a dismissed quit question was taken as yes");
    connection->toggle();
    co_await tour.waitFor([connection] { return !connection->isConnected() && !connection->isBusy(); },
                          QStringLiteral("disconnected"));
});
