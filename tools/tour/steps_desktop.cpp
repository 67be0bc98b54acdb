// The desktop's states: the settings screen's desktop section, and the status icon's menu while
// connected (drawn from the real menu, as a desktop's status area shows it).
#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "platform/linux/status_icon.h"
#include "tour.h"
#include "vpn/vpn_connection.h"

#include <QDir>
#include <QMenu>

namespace {

// qobject_cast gives null both for a missing state and for one of another class, and either case
// throws, so callers use the result without a check.
HomeScreenState* home(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state;
}

// Scrolls the settings list so that the desktop section's first row is at the top.
void revealDesktopSection(tour::Tour& tour) {
    QQuickItem* row = tour.item(QStringLiteral("keepRunningRow"));
    QQuickItem* list = row->parentItem();
    // Climbs from the row to the nearest scrolling ancestor. The type is compared by class name
    // because QQuickFlickable is not part of Qt's public C++ headers.
    while (list && !list->inherits("QQuickFlickable"))
        list = list->parentItem();
    if (!list) throw tour::TourError("the settings list does not scroll");
    auto* content = list->property("contentItem").value<QQuickItem*>();
    // Measured in the content's own coordinates, so the result does not depend on how far the list
    // is scrolled now. One row height is taken off to leave room above the row: a row at 600 that
    // is 50 high gives 550.
    const qreal top = row->mapToItem(content, QPointF(0, 0)).y() - row->height();
    const qreal end = list->property("contentHeight").toReal() - list->height();
    // Kept within the scroll range: content 1000 high in a list 700 high stops at 300, even if top
    // is 550. When the content is shorter than the list, end is negative, and qMax raises it to 0
    // so that qBound's upper limit is not below its lower one.
    list->setProperty("contentY", qBound(0.0, top, qMax(0.0, end)));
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
        // Repeated for both sizes, since a resize changes the layout and with it the row's
        // position and the end of the scroll range.
        revealDesktopSection(tour);
        co_await tour.shotAsIs(QStringLiteral("settings-desktop-section-") + QLatin1String(suffix));
    }
    co_await tour.resize(tour::Tour::desktopSize);
    Navigator::instance().popToRoot();
    co_await tour.settle();
});

PELMORA_TOUR_STEP(910, "desktop.status-menu", [](tour::Tour& tour) -> QCoro::Task<> {
    VpnConnection* connection = home(tour)->connection();
    if (!connection->isConnected()) {
        // toggle() switches both ways, so it is left alone while a connection is already on its
        // way.
        if (!connection->isBusy()) connection->toggle();
        co_await tour.waitFor(
            [connection] { return connection->isConnected() && !connection->recents().isEmpty(); },
            QStringLiteral("connected with a recent location"));
    }
    StatusIcon icon;
    QMenu* menu = icon.menu();
    // The menu is never popped up here, so it is given its size before grab() draws it into an
    // image.
    menu->adjustSize();
    const QString path = QDir(tour.outputDir()).filePath(QStringLiteral("status-menu-connected.png"));
    if (!menu->grab().save(path)) throw tour::TourError("cannot write " + path.toStdString());
    const QString iconPath = QDir(tour.outputDir()).filePath(QStringLiteral("status-icon-protected.png"));
    if (!StatusIcon::iconFor(icon.tone()).pixmap(64).save(iconPath))
        throw tour::TourError("cannot write " + iconPath.toStdString());
    connection->toggle();
    // Both flags are tested so that the step does not end while the tunnel is still closing.
    co_await tour.waitFor([connection] { return !connection->isConnected() && !connection->isBusy(); },
                          QStringLiteral("disconnected"));
});
