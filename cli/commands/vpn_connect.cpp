// connect [CODE]: a configuration for the location, the tunnel started, and a wait for
// "connected"; the failure messages are the home screen's.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"
#include "vpn/brain_vpn.h"
#include "vpn/connect_flow.h"
#include "vpn/countries.h"
#include "vpn/recents_store.h"
#include "vpn/vpn_service.h"
#include "vpn_common.h"

#include <QCoroTimer>

namespace {

// Picks a location, starts the tunnel through connectTunnel and follows the reported stages to an
// outcome. The backend, the user and the tunnel are made ready in that order before the start. Two
// waits follow: one for the stage to leave its old value, one for the outcome, and this constant
// limits only the second.
constexpr std::chrono::seconds connectLimit{60};

cli::CliFailure connectFailure(const std::exception& failure) {
    // The text is the friendly one, while the error code and status come from the registry's
    // translation, so the JSON keeps its usual codes.
    const QString message = friendlyConnectError(failure).message;
    cli::CliFailure translated = cli::CliRegistry::instance().translate(failure);
    return cli::CliFailure(translated.error(), translated.status(), message);
}

QCoro::Task<QJsonObject> connectCommand(cli::CliContext& ctx) {
    if (ctx.args().size() > 1) ctx.usageError(PelmoraCli::tr("connect takes at most one location code"));
    co_await cli::ensureBackend();
    cli::requireUser();
    QString code = ctx.args().value(0);
    if (code.isEmpty()) {
        const QStringList recents = co_await RecentsStore::instance().load();
        code = recents.isEmpty() ? availableCountries().front().code : recents.first();
    }
    // The backend's answer and the tunnel service's set-up are waited for side by side. The
    // request leaves once the event loop has turned, so it goes before the plug-in's first
    // (blocking) read of the service's state.
    QCoro::Task<VpnConfig> config = getVpnConfig(Brain::instance(), code);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await cli::ensureTunnel();
    // A kill switch that cannot guard this tunnel says so once, as the app's snack bar does.
    QString notice;
    const QMetaObject::Connection watch =
        QObject::connect(&VpnService::instance(), &VpnService::killSwitchNotice,
                         [&notice](const QString& text) { notice = text; });
    std::optional<cli::CliFailure> failure;
    try {
        co_await connectTunnel(code, std::move(config));
    } catch (const std::exception& error) {
        failure = connectFailure(error);
    }
    QObject::disconnect(watch);
    if (failure) throw *failure;
    if (!notice.isEmpty()) ctx.note(notice);
    auto progress = ctx.progress(PelmoraCli::tr("Connecting to %1").arg(countryByCode(code).name));
    progress.update(0, 0);
    const QList<VpnStage> failing{VpnStage::noConnection, VpnStage::disconnected};
    // The start request moves the stage off "disconnected" before any outcome is reported.
    const QList<VpnStage> moving{VpnStage::preparing, VpnStage::connecting, VpnStage::connected};
    const QList<VpnStage> none;
    const std::chrono::milliseconds startLimit(5000);
    co_await cli::waitForStage(moving, none, startLimit);
    const QList<VpnStage> up{VpnStage::connected};
    const std::chrono::milliseconds limit(connectLimit);
    const auto reached = co_await cli::waitForStage(up, failing, limit);
    progress.finish();
    if (reached != VpnStage::connected)
        throw cli::CliFailure(reached ? VpnStages::code(*reached) : QStringLiteral("timeout"), std::nullopt,
                              friendlyConnectError(std::runtime_error("no connection")).message);
    co_await RecentsStore::instance().push(code);
    ctx.say(PelmoraCli::tr("Connected to %1.").arg(countryByCode(code).name));
    co_return QJsonObject{{QStringLiteral("stage"), VpnStages::code(VpnStage::connected)},
                          {QStringLiteral("location"), code}};
}

} // namespace

PELMORA_CLI_COMMAND("connect", "connect [CODE]", connectCommand);
