// killswitch on|off|status, killswitch persistent on|off: the kill-switch setting of the local
// preferences, passed on to the tunnel; "active" says whether its table is in place, "reason" why
// a switch that is on holds nothing back, and "persistent" whether the tunnel service keeps the
// block while the app is not running and across reboots.
#include "cli_command.h"
#include "cli_text.h"
#include "platform/platform_exception.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"

namespace {

QCoro::Task<QJsonObject> killswitch(cli::CliContext& ctx) {
    const QStringList& args = ctx.args();
    const bool persistent = args.value(0) == QLatin1String("persistent");
    const QString choice = args.value(persistent ? 1 : 0);
    const bool onOrOff = choice == QLatin1String("on") || choice == QLatin1String("off");
    if (args.size() != (persistent ? 2 : 1) ||
        !(onOrOff || (!persistent && choice == QLatin1String("status"))))
        ctx.usageError(
            PelmoraCli::tr("killswitch takes \"on\", \"off\", \"status\" or \"persistent on|off\""));
    co_await cli::ensureTunnel();
    KillSwitchSetting& setting = KillSwitchSetting::instance();
    co_await setting.load();
    if (onOrOff) {
        std::optional<cli::CliFailure> failure;
        try {
            if (persistent)
                co_await VpnService::instance().setKillSwitchPersistent(choice == QLatin1String("on"));
            else
                co_await VpnService::instance().setKillSwitch(choice == QLatin1String("on"));
        } catch (const PlatformException& refusal) {
            failure =
                cli::CliFailure(refusal.code(), std::nullopt, refusal.message().value_or(refusal.code()));
        }
        if (failure) throw *failure;
    }
    const bool enabled = setting.enabled();
    const bool active = (co_await VpnService::instance().tunnelState()).killSwitchActive;
    const QString reason =
        KillSwitchSetting::idleReason(enabled, active, VpnService::instance().fullTunnel());
    if (!enabled)
        ctx.say(PelmoraCli::tr("The kill switch is off."));
    else if (active)
        ctx.say(PelmoraCli::tr("The kill switch is on, blocking traffic outside the tunnel."));
    else
        ctx.say(PelmoraCli::tr("The kill switch is on but guards nothing. ") + reason);
    if (enabled && setting.persistent())
        ctx.say(PelmoraCli::tr("It keeps blocking while the app is not running and after a restart."));
    co_return QJsonObject{{QStringLiteral("enabled"), enabled},
                          {QStringLiteral("active"), active},
                          {QStringLiteral("reason"), reason.isEmpty() ? QJsonValue() : QJsonValue(reason)},
                          {QStringLiteral("persistent"), setting.persistent()}};
}

} // namespace

PELMORA_CLI_COMMAND("killswitch", "killswitch on|off|status|persistent on|off", killswitch);
