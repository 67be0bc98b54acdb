// The kill switch's states: in the home, with the simulated tunnel, a full tunnel whose peer never
// answers drops to "no_connection" (held back: not connected) and, started again, is held back
// while it comes back (reconnecting); the settings row off and on, with its persistent row, and
// its refusal over the devserver's split tunnel; the products row in the suite with its On and Off badges;
// and both rows with the switch on over that split tunnel, which it does not guard.
#include "tour.h"

#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "settings/products_screen_state.h"
#include "settings/settings_screen_state.h"
#include "ui/snack_bar.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/kill_switch_toggle.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"

#include <QCoroTask>

#include <functional>

namespace {

// All traffic into a tunnel whose peer has no address, so no handshake ever comes.
const QString unreachableFullTunnel =
    QStringLiteral("[Interface]\nPrivateKey = tour\nAddress = 10.66.0.2/32\n[Peer]\nPublicKey = "
                   "tour\nAllowedIPs = 0.0.0.0/0, ::/0\n");

HomeScreenState* home(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state;
}

VpnConnection* connection(tour::Tour& tour) {
    return home(tour)->connection();
}

template <typename State> State* openPage(Route::Name route, const QVariantMap& args = {}) {
    QQuickItem* page = Navigator::instance().open(route, args);
    auto* state = page ? page->property("screenState").value<State*>() : nullptr;
    if (!state) throw tour::TourError("the page opened without its state");
    return state;
}

// The settings page's switch, turned to value, and the page saved once the setting follows.
QCoro::Task<> shotSettingsRow(tour::Tour& tour, KillSwitchToggle* toggle, bool value, QString name) {
    toggle->setEnabled(value);
    co_await tour.waitFor(
        [toggle, value] {
            return toggle->enabled() == value && KillSwitchSetting::instance().enabled() == value;
        },
        QStringLiteral("the kill switch to follow its row"));
    co_await tour.shot(name);
}

// badge points at the caller's text: a QString with its own memory must not be copied into a
// co_await expression.
QCoro::Task<> shotProductsRow(tour::Tour& tour, ProductsScreenState* products, const QString* badge,
                              QString name) {
    const QString what = QStringLiteral("the kill-switch row to say ") + *badge;
    co_await tour.waitFor([products, badge] { return products->killSwitchBadge() == *badge; }, what);
    co_await tour.shot(name);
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

PELMORA_TOUR_STEP(710, "settings.kill-switch", [](tour::Tour& tour) -> QCoro::Task<> {
    auto* settings = openPage<SettingsScreenState>(Route::Settings);
    KillSwitchToggle* toggle = settings->killSwitch();
    if (!toggle->available()) throw tour::TourError("the settings page offers no kill switch here");
    co_await shotSettingsRow(tour, toggle, false, QStringLiteral("settings-kill-switch-off"));
    co_await shotSettingsRow(tour, toggle, true, QStringLiteral("settings-kill-switch-on"));
    toggle->setEnabled(false);
    co_await tour.waitFor([] { return !KillSwitchSetting::instance().enabled(); },
                          QStringLiteral("the kill switch off again"));
    Navigator::instance().popToRoot();
});

// With the switch on, the block kept while the app is not running, turned on.
PELMORA_TOUR_STEP(715, "settings.kill-switch-persistent", [](tour::Tour& tour) -> QCoro::Task<> {
    auto* settings = openPage<SettingsScreenState>(Route::Settings);
    KillSwitchToggle* toggle = settings->killSwitch();
    toggle->setEnabled(true);
    toggle->setPersistent(true);
    co_await tour.waitFor(
        [toggle] {
            return toggle->enabled() && toggle->persistent() && KillSwitchSetting::instance().persistent();
        },
        QStringLiteral("the persistent kill switch to follow its row"));
    co_await tour.shot(QStringLiteral("settings-kill-switch-persistent"));
    toggle->setPersistent(false);
    toggle->setEnabled(false);
    co_await tour.waitFor(
        [] {
            return !KillSwitchSetting::instance().persistent() && !KillSwitchSetting::instance().enabled();
        },
        QStringLiteral("the kill switch off again"));
    Navigator::instance().popToRoot();
});

// The devserver hands out its split tunnel, so turning the switch on while connected is refused.
PELMORA_TOUR_STEP(720, "settings.kill-switch-refused", [](tour::Tour& tour) -> QCoro::Task<> {
    VpnConnection* vpn = connection(tour);
    co_await tour.waitFor([vpn] { return !vpn->isBusy(); }, QStringLiteral("a settled tunnel"));
    if (!vpn->isConnected()) vpn->toggle();
    co_await tour.waitFor([vpn] { return vpn->isConnected(); }, QStringLiteral("connected"));
    auto* settings = openPage<SettingsScreenState>(Route::Settings);
    co_await tour.settle();
    settings->killSwitch()->setEnabled(true);
    co_await tour.waitFor([] { return SnackBar::instance().showing(); }, QStringLiteral("the refusal"));
    if (SnackBar::instance().text() != KillSwitchSetting::refusalText())
        throw tour::TourError("the snack bar says " + SnackBar::instance().text().toStdString());
    co_await tour.waitFor([settings] { return !settings->killSwitch()->enabled(); },
                          QStringLiteral("the row back to off"));
    co_await tour.shot(QStringLiteral("settings-kill-switch-refused"));
    while (SnackBar::instance().showing())
        SnackBar::instance().dismiss();
    Navigator::instance().popToRoot();
    vpn->toggle();
    co_await tour.waitFor([vpn] { return !vpn->isConnected() && !vpn->isBusy(); },
                          QStringLiteral("disconnected"));
});

PELMORA_TOUR_STEP(730, "settings.products-kill-switch", [](tour::Tour& tour) -> QCoro::Task<> {
    if (!ProductsScreenState::killSwitchInSuite())
        throw tour::TourError("the kill switch is not in the suite here");
    HomeScreenState* state = home(tour);
    auto* products = openPage<ProductsScreenState>(
        Route::Products, {{QStringLiteral("threatBlocking"), QVariant::fromValue(state->threatBlocking())}});
    // Built outside the co_await: GCC 12 destroys its temporaries twice.
    const QString off = ProductsScreenState::offBadge();
    const QString on = ProductsScreenState::onBadge();
    co_await shotProductsRow(tour, products, &off, QStringLiteral("products-kill-switch-off"));
    co_await KillSwitchSetting::instance().setEnabled(true);
    co_await shotProductsRow(tour, products, &on, QStringLiteral("products-kill-switch-on"));
    co_await KillSwitchSetting::instance().setEnabled(false);
    Navigator::instance().popToRoot();
});

// On before the devserver's split tunnel came up: the switch stays on but guards nothing, and the
// settings row and the products row say so beside it.
PELMORA_TOUR_STEP(740, "settings.kill-switch-unguarded", [](tour::Tour& tour) -> QCoro::Task<> {
    VpnConnection* vpn = connection(tour);
    co_await tour.waitFor([vpn] { return !vpn->isBusy(); }, QStringLiteral("a settled tunnel"));
    if (vpn->isConnected()) {
        vpn->toggle();
        co_await tour.waitFor([vpn] { return !vpn->isConnected() && !vpn->isBusy(); },
                              QStringLiteral("disconnected first"));
    }
    co_await KillSwitchSetting::instance().setEnabled(true);
    vpn->toggle();
    co_await tour.waitFor([vpn] { return vpn->isConnected(); }, QStringLiteral("connected"));
    // The connect's own notice has said it once; the rows are what stays.
    while (SnackBar::instance().showing())
        SnackBar::instance().dismiss();

    auto* settings = openPage<SettingsScreenState>(Route::Settings);
    KillSwitchToggle* toggle = settings->killSwitch();
    co_await tour.waitFor([toggle] { return toggle->enabled() && !toggle->note().isEmpty(); },
                          QStringLiteral("the note beside the switch"));
    co_await tour.shot(QStringLiteral("settings-kill-switch-unguarded"));
    Navigator::instance().popToRoot();

    HomeScreenState* state = home(tour);
    auto* products = openPage<ProductsScreenState>(
        Route::Products, {{QStringLiteral("threatBlocking"), QVariant::fromValue(state->threatBlocking())}});
    co_await tour.waitFor([products] { return !products->killSwitchNote().isEmpty(); },
                          QStringLiteral("the note under the products row"));
    co_await tour.shot(QStringLiteral("products-kill-switch-unguarded"));
    Navigator::instance().popToRoot();

    vpn->toggle();
    co_await tour.waitFor([vpn] { return !vpn->isConnected() && !vpn->isBusy(); },
                          QStringLiteral("disconnected"));
    co_await KillSwitchSetting::instance().setEnabled(false);
});
