#include "vpn_common.h"

#include "platform/messenger.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTimer>
#include <QElapsedTimer>

namespace cli {
namespace {

std::optional<VpnStage> reported;

} // namespace

VpnStage latestStage() {
    return reported.value_or(VpnStage::disconnected);
}

QCoro::Task<> ensureTunnel() {
    static bool ready = false;
    if (ready) co_return;
    WireguardPlugin::registerWith(Messenger::defaultInstance());
    QObject::connect(&VpnService::instance(), &VpnService::stages, [](VpnStage stage) { reported = stage; });
    co_await VpnService::instance().initialize();
    // The plug-in reports the current stage to a new listener first; wait for it so that a
    // stale stage cannot be taken for the outcome of what this command starts.
    const QList<VpnStage> any;
    const std::chrono::milliseconds limit(2000);
    co_await waitForStage(any, any, limit);
    if (!reported) reported = co_await VpnService::instance().currentStage();
    ready = true;
}

QCoro::Task<std::optional<VpnStage>> waitForStage(QList<VpnStage> wanted, QList<VpnStage> failing,
                                                  std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    const std::chrono::milliseconds step(50);
    while (clock.elapsed() < limit.count()) {
        if (reported && (wanted.contains(*reported) || failing.contains(*reported))) co_return *reported;
        if (wanted.isEmpty() && reported) co_return *reported;
        co_await QCoro::sleepFor(step);
    }
    co_return std::nullopt;
}

} // namespace cli
