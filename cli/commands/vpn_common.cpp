#include "vpn_common.h"

#include "platform/messenger.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroSignal>
#include <QDeadlineTimer>

namespace cli {
namespace {

std::optional<VpnStage> reported;

// Any stage settles a wait that names none.
bool settles(VpnStage stage, const QList<VpnStage>& wanted, const QList<VpnStage>& failing) {
    return wanted.isEmpty() || wanted.contains(stage) || failing.contains(stage);
}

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
    const QDeadlineTimer deadline(limit);
    while (!reported || !settles(*reported, wanted, failing)) {
        if (deadline.hasExpired()) co_return std::nullopt;
        const std::chrono::milliseconds remaining(deadline.remainingTime());
        const std::optional<VpnStage> next =
            co_await qCoro(&VpnService::instance(), &VpnService::stages, remaining);
        if (!next) co_return std::nullopt;
        reported = *next;
    }
    co_return *reported;
}

} // namespace cli
