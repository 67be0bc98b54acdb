// update-check: the product web site's manifest against this build.
#include "cli_command.h"
#include "cli_text.h"
#include "settings/update_service.h"

namespace {

QCoro::Task<QJsonObject> updateCheck(cli::CliContext& ctx) {
    // The command name is a placeholder so that one translated sentence serves the other commands
    // without arguments too.
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("%1 takes no arguments").arg(QStringLiteral("update-check")));
    const UpdateStatus status = co_await UpdateService::instance().check();
    switch (status.kind) {
    case UpdateKind::mandatory:
        ctx.say(PelmoraCli::tr("An update is required: %1").arg(status.url));
        break;
    case UpdateKind::available:
        ctx.say(PelmoraCli::tr("An update is available: %1").arg(status.url));
        break;
    // Any other kind prints as no update. Finding an update is a normal result, not a failure, and
    // the JSON carries the whole status in each case.
    default:
        ctx.say(PelmoraCli::tr("No update."));
    }
    co_return QJsonObject::fromVariantMap(status.toVariantMap());
}

} // namespace

PELMORA_CLI_COMMAND("update-check", "update-check", updateCheck);
