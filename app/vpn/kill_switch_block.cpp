#include "vpn/kill_switch_block.h"

#include "navigation/navigator.h"
#include "platform/feedback.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKillSwitchBlock, "pelmora.vpn.killswitch.block")

namespace {

QCoro::Task<> loadSetting() {
    try {
        // The settings row shows the stored switch, which no connection has read yet.
        co_await KillSwitchSetting::instance().load();
    } catch (const std::exception& failure) {
        qCWarning(lcKillSwitchBlock) << "kill-switch setting unreadable:" << failure.what();
    }
}

} // namespace

KillSwitchBlock::KillSwitchBlock(QObject* parent)
    : QObject(parent) {
    VpnService& vpn = VpnService::instance();
    connect(&vpn, &VpnService::reportedStateChanged, this, &KillSwitchBlock::textChanged);
    const KillSwitchSetting* killSwitch = &KillSwitchSetting::instance();
    connect(killSwitch, &KillSwitchSetting::enabledChanged, this, &KillSwitchBlock::textChanged);
    connect(killSwitch, &KillSwitchSetting::tunnelWantedChanged, this, &KillSwitchBlock::textChanged);
    vpn.followState();
    loadSetting();
}

QString KillSwitchBlock::text() const {
    const VpnService& vpn = VpnService::instance();
    const KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    // The service's table, or the switch as the home reads it (the simulated tunnel has no table).
    const bool guarding = vpn.killSwitchHolding() || (killSwitch.enabled() && killSwitch.tunnelWanted());
    return KillSwitchSetting::blockedText(vpn.reportedStage(), guarding, false);
}

void KillSwitchBlock::openSettings() {
    Feedback::instance().selectionClick();
    Navigator::instance().open(Route::Settings);
}
