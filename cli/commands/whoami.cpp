// whoami: the signed-in account.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"

namespace {

QCoro::Task<QJsonObject> whoami(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("%1 takes no arguments").arg(QStringLiteral("whoami")));
    co_await cli::ensureBackend();
    // Needs the backend set up first, and stops the command when nobody is signed in.
    const User user = cli::requireUser();
    ctx.say(QStringLiteral("%1 (%2)").arg(user.email.value_or(PelmoraCli::tr("no e-mail address")), user.id));
    // An account without an e-mail address gives null here, while the text line shows a translated
    // phrase instead.
    co_return QJsonObject{{QStringLiteral("email"), user.email ? QJsonValue(*user.email) : QJsonValue()},
                          {QStringLiteral("userId"), user.id}};
}

} // namespace

PELMORA_CLI_COMMAND("whoami", "whoami", whoami);
