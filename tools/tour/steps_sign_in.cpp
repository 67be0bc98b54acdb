// The sign-in screen's states: each intro page, the e-mail and password errors, an address with no
// account, the code step with its countdown and a wrong code; and, signed out, the kill switch
// holding traffic back with the way to its setting. Last of the tour: it signs out, and signs the
// demo account in again at the end.
#include "tour.h"

#include "account/auth_screen_state.h"
#include "backend/brain.h"
#include "dev_server.h"
#include "navigation/navigator.h"
#include "settings/settings_screen_state.h"
#include "vpn/kill_switch_block.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/kill_switch_toggle.h"
#include "vpn/vpn_service.h"

#include <QCoroTask>
#include <QQuickItem>

namespace {

using Step = AuthScreenState::Step;

// Null while the gate shows no sign-in screen, which makes it the test for that as well. A missing
// gate still throws.
AuthScreenState* shownAuthState(tour::Tour& tour) {
    auto* screen = tour.item(QStringLiteral("authGate"))->property("authScreen").value<QQuickItem*>();
    return screen ? screen->property("screenState").value<AuthScreenState*>() : nullptr;
}

// Returns at once when the state is idle, so it relies on the action before it having set busy by
// the time it returns.
QCoro::Task<> waitIdle(tour::Tour& tour, AuthScreenState* state, QString what) {
    co_await tour.waitFor([state] { return !state->busy(); }, what);
}

// One refused password sign-in of the e-mail step.
QCoro::Task<> refusedSignIn(tour::Tour& tour, AuthScreenState* state, QString email, QString password,
                            QString name) {
    state->setEmail(email);
    state->setPassword(password);
    state->signInWithPassword();
    co_await waitIdle(tour, state, QStringLiteral("the refusal"));
    // The refusal may appear at the e-mail, at the password or as a general error. Only when all
    // three are empty was the attempt not refused.
    if (state->emailError().isEmpty() && state->passwordError().isEmpty() && state->error().isEmpty())
        throw tour::TourError(name.toStdString() + ": the sign-in was not refused");
    co_await tour.settle();
    co_await tour.shot(name);
}

// Signs in through the backend and not through the screen, so it works from whichever step the
// sign-in screen is at. It then waits for the gate to show the home, so that code after it can use
// the home's state.
QCoro::Task<> signInAgain(tour::Tour& tour) {
    const QString email = tour.server().demoEmail();
    const QString password = tour.server().demoPassword();
    co_await Brain::instance().signIn(email, password);
    const auto homeShown = [&tour] {
        return tour.item(QStringLiteral("authGate"))->property("homeScreen").value<QQuickItem*>() != nullptr;
    };
    co_await tour.waitFor(homeShown, QStringLiteral("the home after signing in again"));
}

} // namespace

// Signed out with the switch on and a full tunnel that gave up (as a kept tunnel whose key the
// backend dropped): the banner says so, and its button opens the settings page, where the switch
// goes off and the banner with it.
PELMORA_TOUR_STEP(985, "sign-in.kill-switch-blocked", [](tour::Tour& tour) -> QCoro::Task<> {
    // Brings down any tunnel from before, so that the one started below is the only one behind the
    // banner.
    co_await VpnService::instance().disconnect();
    co_await Brain::instance().signOut();
    const auto authShown = [&tour] { return shownAuthState(tour) != nullptr; };
    co_await tour.waitFor(authShown, QStringLiteral("the sign-in screen"));
    co_await VpnService::instance().setKillSwitch(true);
    // An address from a range reserved for documentation, so no real server answers there.
    const QString serverAddress = QStringLiteral("203.0.113.5:51820");
    // The two allowed ranges cover all of IPv4 and IPv6, which makes this a full tunnel.
    const QString unreachableFullTunnel =
        QStringLiteral("[Interface]\nPrivateKey = tour\nAddress = 10.66.0.2/32\n[Peer]\nPublicKey = "
                       "tour\nAllowedIPs = 0.0.0.0/0, ::/0\n");
    co_await VpnService::instance().connect(serverAddress, unreachableFullTunnel);
    auto* block =
        tour.item(QStringLiteral("killSwitchBlockBanner"))->property("block").value<KillSwitchBlock*>();
    if (!block) throw tour::TourError("the sign-in screen has no kill-switch block");
    // The expected text comes from the function that words it, so a new wording needs no change
    // here. Any other text keeps the wait going until it times out.
    const QString notConnected = KillSwitchSetting::blockedText(VpnStage::noConnection, true, false);
    // Already a std::function, the type waitFor takes. A lambda would be converted to a temporary
    // inside the co_await expression, and this one owns a string.
    const std::function<bool()> blocked = [block, notConnected] { return block->text() == notConnected; };
    const QString what = QStringLiteral("Blocked — not connected on the sign-in screen");
    co_await tour.waitFor(blocked, what);
    co_await tour.shot(QStringLiteral("sign-in-kill-switch-blocked"));

    // Called on the block object that the banner holds, in place of a press on its button.
    block->openSettings();
    co_await tour.settle();
    auto* settings =
        tour.item(QStringLiteral("settingsScreen"))->property("screenState").value<SettingsScreenState*>();
    KillSwitchToggle* toggle = settings ? settings->killSwitch() : nullptr;
    // The switch must be seen on before it is turned off, or the lifted block would prove nothing.
    if (!toggle || !toggle->enabled()) throw tour::TourError("the settings page does not show the switch on");
    co_await tour.shot(QStringLiteral("sign-in-kill-switch-settings"));
    toggle->setEnabled(false);
    // An empty text means that nothing is blocked, so this is the sign that the banner has gone.
    const std::function<bool()> lifted = [block] { return block->text().isEmpty(); };
    co_await tour.waitFor(lifted, QStringLiteral("the block lifted"));
    Navigator::instance().popToRoot();
    // The failed tunnel is still set up at this point, so it is taken down before the account
    // comes back.
    co_await VpnService::instance().disconnect();
    co_await signInAgain(tour);
});

// Follows one sign-in screen from its intro to a refused code. The order matters: each part starts
// from the fields and the step that the part before it left.
PELMORA_TOUR_STEP(990, "sign-in.states", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await Brain::instance().signOut();
    const auto authShown = [&tour] { return shownAuthState(tour) != nullptr; };
    co_await tour.waitFor(authShown, QStringLiteral("the sign-in screen"));
    // Read only after the wait has seen the screen, so it is not null.
    AuthScreenState* state = shownAuthState(tour);
    // Pages count from 0 and pictures from 1, so page 0 is saved as "sign-in-intro-1".
    for (int page = 0; page < state->pageCount(); ++page) {
        state->setPage(page);
        // Longer than the other pauses here, to let the change of page come to rest.
        co_await tour.settle(700);
        co_await tour.shot(QStringLiteral("sign-in-intro-%1").arg(page + 1));
    }
    state->goToSignIn();
    co_await tour.settle();
    co_await tour.shot(QStringLiteral("sign-in-email"));

    const QString email = tour.server().demoEmail();
    // Two refusals of different kinds: first a text that is no address, then the demo account's
    // real address with a wrong password.
    co_await refusedSignIn(tour, state, QStringLiteral("not-an-address"), QStringLiteral("whatever"),
                           QStringLiteral("sign-in-email-error"));
    co_await refusedSignIn(tour, state, email, QStringLiteral("not-the-password"),
                           QStringLiteral("sign-in-password-error"));

    // Empties the field, so the wrong password of the last attempt is not in the next picture.
    state->setPassword(QString());
    state->setEmail(QStringLiteral("nobody@pelmora.test"));
    state->sendCode();
    co_await waitIdle(tour, state, QStringLiteral("the unknown address"));
    if (state->emailError().isEmpty()) throw tour::TourError("an address with no account was let through");
    co_await tour.settle();
    co_await tour.shot(QStringLiteral("sign-in-unknown-account"));

    state->setEmail(email);
    state->sendCode();
    co_await waitIdle(tour, state, QStringLiteral("the code to be sent"));
    if (state->step() != Step::Code) throw tour::TourError("the code step did not open");
    // The countdown belongs in the picture, so it must still have seconds left.
    if (state->resendSeconds() <= 0) throw tour::TourError("the code step shows no countdown");
    co_await tour.settle();
    co_await tour.shot(QStringLiteral("sign-in-code"));

    state->setCode(QStringLiteral("000000"));
    state->verify();
    co_await waitIdle(tour, state, QStringLiteral("the wrong code"));
    // Both are checked: an error must be shown and no session may exist. A message alone would not
    // prove that the code was turned down.
    if (state->error().isEmpty() || Brain::instance().currentSession())
        throw tour::TourError("a wrong code was not refused");
    co_await tour.settle();
    co_await tour.shot(QStringLiteral("sign-in-wrong-code"));

    co_await signInAgain(tour);
});
