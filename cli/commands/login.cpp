// login EMAIL [--code]: signs in with a password or an e-mailed code.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"

namespace {

QCoro::Task<QJsonObject> login(cli::CliContext& ctx) {
    QStringList args = ctx.args();
    // Removes the option wherever it stands, so it may come before or after the address, and the
    // count below sees only the rest.
    const bool byCode = args.removeAll(QStringLiteral("--code")) > 0;
    if (args.size() != 1) ctx.usageError(PelmoraCli::tr("login needs one e-mail address"));
    const QString email = args.first().trimmed();
    // Checked before the backend starts and before any code is requested.
    if (!looksLikeEmail(email))
        throw cli::CliFailure(QStringLiteral("invalid_email"), std::nullopt,
                              QStringLiteral("\"%1\" is not an e-mail address").arg(email));
    co_await cli::ensureBackend();
    Brain& brain = Brain::instance();
    if (byCode) {
        co_await brain.requestEmailOtp(email);
        // A note rather than say(), so that it also appears in JSON mode, on standard error and
        // clear of the result.
        ctx.note(PelmoraCli::tr("A sign-in code was sent to %1.").arg(email));
        const QString code = ctx.readLine(PelmoraCli::tr("Code: ")).trimmed();
        // Refuses a short or empty code, including one from ended input, without asking the
        // server. Longer input goes on to verification.
        if (code.size() < 6)
            throw cli::CliFailure(QStringLiteral("invalid_code"), std::nullopt,
                                  PelmoraCli::tr("The code has 6 digits."));
        co_await brain.verifyEmailOtp(email, code);
    } else {
        const QString password = ctx.readSecret(PelmoraCli::tr("Password: "));
        if (password.isEmpty())
            throw cli::CliFailure(QStringLiteral("no_password"), std::nullopt,
                                  PelmoraCli::tr("No password was given."));
        co_await brain.signIn(email, password);
    }
    // Both ways of signing in meet here. The account's own address is preferred for the output,
    // with the typed one as fallback.
    const User user = cli::requireUser();
    const QString signedInEmail = user.email.value_or(email);
    ctx.say(PelmoraCli::tr("Signed in as %1").arg(signedInEmail));
    co_return QJsonObject{{QStringLiteral("email"), signedInEmail}, {QStringLiteral("userId"), user.id}};
}

} // namespace

PELMORA_CLI_COMMAND("login", "login EMAIL [--code]", login);
