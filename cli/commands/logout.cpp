// logout: signs out everywhere, then here.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"

namespace {

QCoro::Task<QJsonObject> logout(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty()) ctx.usageError(QStringLiteral("logout takes no arguments"));
    co_await cli::ensureBackend();
    co_await Brain::instance().signOut();
    ctx.say(QStringLiteral("Signed out."));
    co_return QJsonObject{};
}

} // namespace

PELMORA_CLI_COMMAND("logout", "logout", logout);
