// status: the tunnel as the system has it, also when another process brought it up.
#include "cli_command.h"
#include "tunnel_backend.h"
#include "vpn/elapsed_format.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"
#include "wireguard_plugin.h"

#include <QDateTime>

namespace {

// Combines the stage from VpnService with the backend's tunnel record, which may be absent, into
// one line and a JSON object. Location and seconds start as null and are filled only when known,
// and the printed line tests those JSON values to decide what to append.
QCoro::Task<QJsonObject> status(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty()) ctx.usageError(QStringLiteral("status takes no arguments"));
    co_await cli::ensureTunnel();
    const VpnStage stage = co_await VpnService::instance().currentStage();
    const std::optional<TunnelRecord> record = WireguardPlugin::backend().record();
    QJsonValue location = QJsonValue::Null;
    QJsonValue seconds = QJsonValue::Null;
    if (record && !record->location.isEmpty()) location = record->location;
    // A start time counts only while the stage is connected.
    if (stage == VpnStage::connected && record && record->connectedAt)
        seconds = double(record->connectedAt->secsTo(QDateTime::currentDateTime()));
    QString line = VpnStages::code(stage);
    if (location.isString()) line += QStringLiteral(" — ") + location.toString();
    // fmtElapsed is given milliseconds: 90 seconds go in as 90000.
    if (seconds.isDouble()) line += QStringLiteral(" — ") + fmtElapsed(qint64(seconds.toDouble()) * 1000);
    ctx.say(line);
    co_return QJsonObject{{QStringLiteral("stage"), VpnStages::code(stage)},
                          {QStringLiteral("location"), location},
                          {QStringLiteral("connectedSeconds"), seconds}};
}

} // namespace

PELMORA_CLI_COMMAND("status", "status", status);
