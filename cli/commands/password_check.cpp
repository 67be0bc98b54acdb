// password-check: asks whether a password is in known leaks; only a split digest leaves the machine.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"

namespace {

// Bounds piped input only; a password typed at a terminal is bounded by readSecret() instead.
constexpr qint64 kStdinLimit = 4 * 1024;

QCoro::Task<QJsonObject> passwordCheck(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("password-check reads the password from standard input"));
    // Piped input is taken whole: line breaks inside it belong to the password, and only one at
    // the end is removed. At a terminal a single line is read without echo.
    const QString password =
        ctx.stdinIsTerminal() ? ctx.readSecret(PelmoraCli::tr("Password: ")) : ctx.readAllStdin(kStdinLimit);
    // Input holding nothing but a line end also counts as empty, and is refused before the backend
    // starts.
    if (password.isEmpty())
        throw cli::CliFailure(QStringLiteral("no_password"), std::nullopt,
                              PelmoraCli::tr("No password was given."));
    co_await cli::ensureBackend();
    cli::requireUser();
    const PasswordCheckResult result = co_await Brain::instance().checkPassword(password);
    ctx.say(result.leaked
                ? PelmoraCli::tr("Found in %1 breaches. Stop using this password.").arg(result.count)
                : PelmoraCli::tr("Not found in any breach."));
    co_return QJsonObject{{QStringLiteral("count"), result.count}, {QStringLiteral("leaked"), result.leaked}};
}

} // namespace

PELMORA_CLI_COMMAND("password-check", "password-check < PASSWORD", passwordCheck);
