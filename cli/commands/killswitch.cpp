// killswitch on|off|status: the kill-switch setting of the local preferences, passed on to the
// tunnel; "active" says whether its table is in place, and "reason" why a switch that is on
// holds nothing back.
#include "cli_command.h"
#include "platform/platform_exception.h"
#include "tunnel_backend.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"
#include "wireguard_plugin.h"

namespace {

QCoro::Task<QJsonObject> killswitch(cli::CliContext& ctx) {
    const QStringList& args = ctx.args();
    const QString choice = args.value(0);
    if (args.size() != 1 || (choice != QLatin1String("on") && choice != QLatin1String("off") &&
                             choice != QLatin1String("status")))
        ctx.usageError(QStringLiteral("killswitch takes \"on\", \"off\" or \"status\""));
    co_await cli::ensureTunnel();
    KillSwitchSetting& setting = KillSwitchSetting::instance();
    co_await setting.load();
    if (choice != QLatin1String("status")) {
        std::optional<cli::CliFailure> failure;
        try {
            co_await VpnService::instance().setKillSwitch(choice == QLatin1String("on"));
        } catch (const PlatformException& refusal) {
            failure =
                cli::CliFailure(refusal.code(), std::nullopt, refusal.message().value_or(refusal.code()));
        }
        if (failure) throw *failure;
    }
    const bool enabled = setting.enabled();
    const bool active = WireguardPlugin::backend().killSwitchActive();
    const QString reason =
        KillSwitchSetting::idleReason(enabled, active, VpnService::instance().fullTunnel());
    if (!enabled)
        ctx.say(QStringLiteral("The kill switch is off."));
    else if (active)
        ctx.say(QStringLiteral("The kill switch is on, blocking traffic outside the tunnel."));
    else
        ctx.say(QStringLiteral("The kill switch is on but guards nothing. ") + reason);
    co_return QJsonObject{{QStringLiteral("enabled"), enabled},
                          {QStringLiteral("active"), active},
                          {QStringLiteral("reason"), reason.isEmpty() ? QJsonValue() : QJsonValue(reason)}};
}

} // namespace

PELMORA_CLI_COMMAND("killswitch", "killswitch on|off|status", killswitch);
