// A drop as the tunnel service reports it when the exit goes away: "no_connection" once the
// handshake is stale, then "reconnect" while it tries again. The simulated tunnel has no exit to
// lose, so these two reports stand in for the service's on the stage stream; the home and the
// status icon's menu read them with the kill switch off and on (guarding the tunnel, as it does a
// full one). The tunnel comes back and is disconnected for real.
#include "home/home_screen_state.h"
#include "platform/linux/status_icon.h"
#include "tour.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"

#include <QCoroTask>
#include <QDir>
#include <QMenu>

namespace {

VpnConnection* connection(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state->connection();
}

void saveMenu(tour::Tour& tour, const QString& name) {
    StatusIcon icon;
    QMenu* menu = icon.menu();
    menu->adjustSize();
    const QString path = QDir(tour.outputDir()).filePath(name + QStringLiteral(".png"));
    if (!menu->grab().save(path)) throw tour::TourError("cannot write " + path.toStdString());
}

QCoro::Task<> shotDrop(tour::Tour& tour, bool killSwitch) {
    VpnConnection* home = connection(tour);
    if (!home->isConnected()) {
        co_await tour.waitFor([home] { return !home->isBusy(); }, QStringLiteral("a settled tunnel"));
        home->toggle();
        co_await tour.waitFor([home] { return home->isConnected(); }, QStringLiteral("connected"));
    }
    KillSwitchSetting& setting = KillSwitchSetting::instance();
    co_await setting.setEnabled(killSwitch);
    co_await setting.setTunnelWanted(killSwitch);
    const QString suffix = killSwitch ? QStringLiteral("-kill-switch") : QString();
    VpnService& vpn = VpnService::instance();

    emit vpn.stages(VpnStage::noConnection);
    if (home->stage() != VpnStage::noConnection) throw tour::TourError("the home did not take the drop");
    co_await tour.shot(QStringLiteral("home-dropped") + suffix);
    saveMenu(tour, QStringLiteral("status-menu-dropped") + suffix);

    emit vpn.stages(VpnStage::reconnect);
    if (home->stage() != VpnStage::reconnect) throw tour::TourError("the home did not take the tries");
    co_await tour.shot(QStringLiteral("home-reconnecting") + suffix);
    saveMenu(tour, QStringLiteral("status-menu-reconnecting") + suffix);

    emit vpn.stages(VpnStage::connected);
    home->toggle();
    co_await tour.waitFor([home] { return !home->isConnected() && !home->isBusy(); },
                          QStringLiteral("disconnected"));
    co_await setting.setEnabled(false);
}

} // namespace

PELMORA_TOUR_STEP(750, "home.dropped", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await shotDrop(tour, false);
    co_await shotDrop(tour, true);
});
