// exclude -- COMMAND [ARGS…]: runs a program outside the VPN (the tunnel service moves it into
// its excluded group before it runs) and exits with the program's status; exclude --list: what
// runs outside the VPN now.
#include "cli_command.h"
#include "cli_text.h"
#include "excluded_client.h"
#include "platform/platform_exception.h"

#include <QJsonArray>

#include <csignal>
#include <sys/wait.h>

namespace {

// The program's status as a shell gives it: its exit code, or 128 and the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

QCoro::Task<QJsonObject> exclude(cli::CliContext& ctx) {
    const QStringList& args = ctx.args();
    std::optional<cli::CliFailure> failure;
    if (args == QStringList{QStringLiteral("--list")}) {
        QList<ExcludedClient::Member> members;
        try {
            members = co_await ExcludedClient::list();
        } catch (const PlatformException& refusal) {
            failure =
                cli::CliFailure(refusal.code(), std::nullopt, refusal.message().value_or(refusal.code()));
        }
        if (failure) throw *failure;
        QJsonArray excluded;
        for (const ExcludedClient::Member& member : members) {
            excluded.append(QJsonObject{{QStringLiteral("pid"), member.pid},
                                        {QStringLiteral("command"), member.command}});
            ctx.say(QStringLiteral("%1\t%2").arg(member.pid).arg(member.command));
        }
        if (members.isEmpty()) ctx.say(PelmoraCli::tr("No program runs outside the VPN."));
        co_return QJsonObject{{QStringLiteral("excluded"), excluded}};
    }
    if (args.value(0) != QLatin1String("--") || args.size() < 2)
        ctx.usageError(PelmoraCli::tr("exclude takes \"-- COMMAND [ARGS…]\" or \"--list\""));
    QList<QByteArray> command;
    for (qsizetype i = 1; i < args.size(); ++i)
        command.append(ctx.nativeArg(i));
    pid_t pid = 0;
    try {
        pid = co_await ExcludedClient::start(command);
    } catch (const PlatformException& refusal) {
        failure = cli::CliFailure(refusal.code(), std::nullopt, refusal.message().value_or(refusal.code()));
    }
    if (failure) throw *failure;
    // As a shell does while a program runs: a Ctrl-C is the program's to handle.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldInt {};
    struct sigaction oldQuit {};
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    const int status = waitFor(pid);
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    ctx.setExitStatus(status);
    co_return QJsonObject{{QStringLiteral("exitStatus"), status}};
}

} // namespace

PELMORA_CLI_COMMAND("exclude", "exclude -- COMMAND [ARGS…] | exclude --list", exclude);
