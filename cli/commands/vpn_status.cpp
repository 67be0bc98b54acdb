// status: the tunnel as the system has it, also when another process brought it up.
#include "cli_command.h"
#include "cli_text.h"
#include "vpn/elapsed_format.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"

#include <QDateTime>

namespace {

QCoro::Task<QJsonObject> status(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("%1 takes no arguments").arg(QStringLiteral("status")));
    co_await cli::ensureTunnel();
    // The service is asked for the stage directly instead of using the last one reported to this
    // process.
    const VpnStage stage = co_await VpnService::instance().currentStage();
    const TunnelProtocol::TunnelState state = co_await VpnService::instance().tunnelState();
    // Both values stay null in the JSON unless the tunnel state supplies them.
    QJsonValue location = QJsonValue::Null;
    QJsonValue seconds = QJsonValue::Null;
    if (!state.location.isEmpty()) location = state.location;
    // Time is counted only while connected and with a known start. The start is in milliseconds
    // and the result in whole seconds: 90,500 ms ago gives 90.
    if (stage == VpnStage::connected && state.connectedAt > 0)
        seconds =
            double(QDateTime::fromMSecsSinceEpoch(state.connectedAt).secsTo(QDateTime::currentDateTime()));
    QString line = VpnStages::code(stage);
    if (location.isString()) line += QStringLiteral(" — ") + location.toString();
    // The formatter is given milliseconds, so the 90 seconds go back in as 90,000.
    if (seconds.isDouble()) line += QStringLiteral(" — ") + fmtElapsed(qint64(seconds.toDouble()) * 1000);
    ctx.say(line);
    co_return QJsonObject{{QStringLiteral("stage"), VpnStages::code(stage)},
                          {QStringLiteral("location"), location},
                          {QStringLiteral("connectedSeconds"), seconds}};
}

} // namespace

PELMORA_CLI_COMMAND("status", "status", status);
