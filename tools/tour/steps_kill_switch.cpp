// The kill switch's blocked states in the home, with the simulated tunnel: a full tunnel whose peer
// never answers drops to "no_connection" (held back: not connected) and, started again, is held
// back while it comes back (reconnecting).
#include "tour.h"

#include "home/home_screen_state.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"

#include <QCoroTask>

#include <functional>

namespace {

// All traffic into a tunnel whose peer has no address, so no handshake ever comes.
const QString unreachableFullTunnel =
    QStringLiteral("[Interface]\nPrivateKey = tour\nAddress = 10.66.0.2/32\n[Peer]\nPublicKey = "
                   "tour\nAllowedIPs = 0.0.0.0/0, ::/0\n");

VpnConnection* connection(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state->connection();
}

QCoro::Task<> dropOnce(tour::Tour& tour) {
    VpnConnection* home = connection(tour);
    const QString serverAddress = QStringLiteral("203.0.113.5:51820");
    co_await VpnService::instance().connect(serverAddress, unreachableFullTunnel);
    co_await tour.waitFor([home] { return home->stage() == VpnStage::noConnection; },
                          QStringLiteral("the tunnel to give up"));
}

QCoro::Task<> shotReconnecting(tour::Tour& tour, QString name) {
    VpnConnection* home = connection(tour);
    const QString reconnecting = KillSwitchSetting::blockedText(VpnStage::reconnect, true, true);
    const QString serverAddress = QStringLiteral("203.0.113.5:51820");
    co_await VpnService::instance().connect(serverAddress, unreachableFullTunnel);
    // Built outside the co_await: GCC 12 destroys a temporary's captured text twice there.
    const std::function<bool()> blocked = [home, reconnecting] {
        return home->blockedText() == reconnecting;
    };
    const QString what = QStringLiteral("Blocked — reconnecting");
    co_await tour.waitFor(blocked, what);
    co_await tour.shotAsIs(name);
    co_await tour.waitFor([home] { return home->stage() == VpnStage::noConnection; },
                          QStringLiteral("the tunnel to give up again"));
}

} // namespace

PELMORA_TOUR_STEP(700, "home.kill-switch-blocked", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await VpnService::instance().disconnect();
    co_await KillSwitchSetting::instance().setEnabled(true);
    co_await dropOnce(tour);
    if (connection(tour)->blockedText().isEmpty())
        throw tour::TourError("the home does not show it is blocked");
    co_await tour.shot(QStringLiteral("home-kill-switch-not-connected"));
    co_await tour.resize(tour::Tour::desktopSize);
    co_await shotReconnecting(tour, QStringLiteral("home-kill-switch-reconnecting-desktop"));
    co_await tour.resize(tour::Tour::phoneSize);
    co_await shotReconnecting(tour, QStringLiteral("home-kill-switch-reconnecting-phone"));
    co_await tour.resize(tour::Tour::desktopSize);
    co_await VpnService::instance().disconnect();
    co_await KillSwitchSetting::instance().setEnabled(false);
});
