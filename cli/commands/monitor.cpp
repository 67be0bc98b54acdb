// monitor EMAIL: adds an address to the dark web monitor.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"

namespace {

QCoro::Task<QJsonObject> monitor(cli::CliContext& ctx) {
    if (ctx.args().size() != 1) ctx.usageError(PelmoraCli::tr("monitor needs one e-mail address"));
    // Spaces around the address are dropped first, so the check, the request and the message all
    // use the same text.
    const QString email = ctx.args().first().trimmed();
    if (!looksLikeEmail(email))
        throw cli::CliFailure(QStringLiteral("invalid_email"), std::nullopt,
                              QStringLiteral("\"%1\" is not an e-mail address").arg(email));
    co_await cli::ensureBackend();
    // Must come before the request, which is made for the signed-in user. The empty object
    // returned below means success; failures leave as exceptions.
    cli::requireUser();
    co_await Brain::instance().addBreachEmail(email);
    ctx.say(PelmoraCli::tr("Now monitoring %1").arg(email));
    co_return QJsonObject{};
}

} // namespace

PELMORA_CLI_COMMAND("monitor", "monitor EMAIL", monitor);
