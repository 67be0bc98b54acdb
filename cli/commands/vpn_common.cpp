#include "vpn_common.h"

#include "platform/next_signal.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QDeadlineTimer>

namespace cli {
namespace {

std::optional<VpnStage> reported;
// Every stage reported since the current wait began, in order.
QList<VpnStage> arrived;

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
    WireguardPlugin::install();
    QObject::connect(&VpnService::instance(), &VpnService::stages, [](VpnStage stage) {
        reported = stage;
        arrived << stage;
    });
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
    if (reported && settles(*reported, wanted, failing)) co_return *reported;
    arrived.clear();
    while (true) {
        while (!arrived.isEmpty()) {
            const VpnStage stage = arrived.takeFirst();
            if (settles(stage, wanted, failing)) co_return stage;
        }
        if (deadline.hasExpired()) co_return std::nullopt;
        // Stages that come close together resume this wait once; each of them is in `arrived`.
        NextSignal next(&VpnService::instance(), &VpnService::stages,
                        std::chrono::milliseconds(deadline.remainingTime()));
        if (!co_await next && arrived.isEmpty()) co_return std::nullopt;
    }
}

} // namespace cli
