// check: the connection check - the tunnel interface and its routes, the DNS servers in use and
// where their queries go, IPv6, the kill switch's table and every leak found, all read from the
// system rather than from the tunnel service's account of it.
#include "cli_command.h"
#include "cli_text.h"
#include "tunnel_paths.h"
#include "vpn/connection_check_reader.h"

namespace {

QCoro::Task<QJsonObject> check(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty()) ctx.usageError(PelmoraCli::tr("check takes no arguments"));
    std::optional<cli::CliFailure> failure;
    ConnectionCheck::Result result;
    try {
        result = co_await ConnectionCheck::check(TunnelPaths::interfaceName());
    } catch (const std::runtime_error& unreadable) {
        failure =
            cli::CliFailure(QStringLiteral("unreadable"), std::nullopt, QString::fromUtf8(unreadable.what()));
    }
    if (failure) throw *failure;
    for (const QString& line : result.plainLines())
        ctx.say(line);
    // A leak is a finding, not a failure of the command: it is in the output, the status stays 0.
    co_return result.toJson();
}

} // namespace

PELMORA_CLI_COMMAND("check", "check", check);
