#pragma once
// The tunnel as the VPN commands use it: the plug-in registered on this process's messenger and
// VpnService initialised, with the tunnel's current stage already reported.
#include "vpn/vpn_stage.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace cli {

QCoro::Task<> ensureTunnel();
// The last stage VpnService reported.
VpnStage latestStage();
// Waits until the stage is one of the wanted ones or a failing one; answers the stage reached, or
// none at the time limit.
QCoro::Task<std::optional<VpnStage>> waitForStage(QList<VpnStage> wanted, QList<VpnStage> failing,
                                                  std::chrono::milliseconds limit);

} // namespace cli
