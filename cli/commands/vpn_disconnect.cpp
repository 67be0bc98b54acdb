// disconnect: stops the tunnel and waits until it is down.
#include "cli_command.h"
#include "cli_text.h"
#include "vpn/connect_flow.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"

namespace {

QCoro::Task<QJsonObject> disconnectCommand(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("%1 takes no arguments").arg(QStringLiteral("disconnect")));
    // This connects the listener that records stages, so it has to come before the stop request.
    co_await cli::ensureTunnel();
    std::optional<QString> failure;
    try {
        co_await VpnService::instance().disconnect();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Thrown outside the handler with only the error's text kept, reworded for the user.
    if (failure)
        throw cli::CliFailure(QStringLiteral("disconnect_failed"), std::nullopt,
                              disconnectFailureText(*failure));
    // Either stage counts as down, and the JSON then says "disconnected" for both.
    const QList<VpnStage> down{VpnStage::disconnected, VpnStage::noConnection};
    const QList<VpnStage> none;
    const std::chrono::milliseconds limit(30000);
    // Returns at once if the last reported stage is already a down one; after 30 seconds without
    // one it answers nothing, which becomes the timeout failure.
    const auto reached = co_await cli::waitForStage(down, none, limit);
    if (!reached) throw cli::CliFailure(QStringLiteral("timeout"), std::nullopt);
    ctx.say(PelmoraCli::tr("Disconnected."));
    co_return QJsonObject{{QStringLiteral("stage"), VpnStages::code(VpnStage::disconnected)}};
}

} // namespace

PELMORA_CLI_COMMAND("disconnect", "disconnect", disconnectCommand);
