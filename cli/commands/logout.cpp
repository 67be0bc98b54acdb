// logout: stops the tunnel as the app's sign-out does, which also lifts the kill switch's table,
// then signs out everywhere, then here.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"

namespace {

// Only when there is something to stop, so a plain sign-out never asks for the helper.
QCoro::Task<bool> tunnelToStop() {
    if (cli::latestStage() != VpnStage::disconnected || KillSwitchSetting::instance().tunnelWanted())
        co_return true;
    co_return (co_await VpnService::instance().tunnelState()).killSwitchActive;
}

QCoro::Task<QJsonObject> logout(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("%1 takes no arguments").arg(QStringLiteral("logout")));
    co_await cli::ensureBackend();
    co_await cli::ensureTunnel();
    if (co_await tunnelToStop()) {
        std::optional<QString> failure;
        try {
            co_await VpnService::instance().disconnect();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The session ends regardless, as in the app.
        if (failure) ctx.note(PelmoraCli::tr("The tunnel did not confirm its stop: %1").arg(*failure));
    }
    co_await Brain::instance().signOut();
    ctx.say(PelmoraCli::tr("Signed out."));
    co_return QJsonObject{};
}

} // namespace

PELMORA_CLI_COMMAND("logout", "logout", logout);
