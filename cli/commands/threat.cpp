// threat [on|off]: reads or sets the account's Threat Protection switch.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"

namespace {

QCoro::Task<QJsonObject> threat(cli::CliContext& ctx) {
    const QStringList& args = ctx.args();
    // The arguments are checked before the backend is contacted, so a typing mistake costs no
    // request.
    if (args.size() > 1 ||
        (args.size() == 1 && args.first() != QLatin1String("on") && args.first() != QLatin1String("off")))
        ctx.usageError(PelmoraCli::tr("threat takes \"on\", \"off\" or nothing"));
    co_await cli::ensureBackend();
    // The signed-in user is required only after the backend has been set up, and before the switch
    // is read or changed.
    cli::requireUser();
    Brain& brain = Brain::instance();
    bool enabled = false;
    if (args.isEmpty()) {
        enabled = co_await brain.getThreatProtectionEnabled();
    } else {
        // After a change the value reported is the one requested; it is not read back from the
        // account.
        enabled = args.first() == QLatin1String("on");
        co_await brain.setThreatProtection(enabled);
    }
    ctx.say(PelmoraCli::tr("Threat Protection is %1.")
                .arg(enabled ? PelmoraCli::tr("on") : PelmoraCli::tr("off")));
    co_return QJsonObject{{QStringLiteral("enabled"), enabled}};
}

} // namespace

PELMORA_CLI_COMMAND("threat", "threat [on|off]", threat);
