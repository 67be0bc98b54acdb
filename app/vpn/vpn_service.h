#pragma once

#include "platform/tunnel_protocol.h"
#include "vpn/vpn_stage.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

class TunnelPlugin;

// The application's only door to the tunnel: initialises the tunnel plug-in, has the system
// extension activated, starts and stops the tunnel and republishes its stages. Stages are
// broadcast without replay: a listener sees only what is reported after it connected.
class VpnService : public QObject {
    Q_OBJECT
public:
    static constexpr auto tunnelName = "dovuvevude";
    static constexpr auto providerBundleIdentifier = "com.brantlow.dovuvevude.tunnel";
    static constexpr auto sysextChannel = "pelmora/sysext";

    static VpnService& instance();

    // Idempotent; a failure of the plug-in's "initialize" propagates and a later call tries again.
    QCoro::Task<> initialize();
    bool isInitialized() const { return m_initialized; }
    QCoro::Task<VpnStage> currentStage();
    // Completes when the plug-in has accepted the request; the tunnel's progress arrives as
    // stages. The location is kept beside the tunnel so that other processes can report it.
    QCoro::Task<> connect(QString serverAddress, QString wgQuickConfig, QString location = {});
    // A deliberate disconnect: no tunnel is wanted any more, so the kill switch's table goes too.
    QCoro::Task<> disconnect();
    // The stop of a location switch: the tunnel is still wanted, so the kill switch's table stays
    // until the next connect replaces it.
    QCoro::Task<> stopForSwitch();

    // Turns the kill switch on or off and tells the tunnel. Turning it on while a tunnel that
    // does not carry all traffic is up is refused: the setting goes back to off and this throws
    // PlatformException("kill_switch_refused", KillSwitchSetting::refusalText()).
    // Answers whether the table is in place.
    QCoro::Task<bool> setKillSwitch(bool enabled);
    // Whether the tunnel service keeps the kill switch's table while the app is not running and
    // across reboots. A failure (the service refuses) puts the setting back and propagates.
    // Answers whether the table is in place.
    QCoro::Task<bool> setKillSwitchPersistent(bool persistent);

    // The tunnel as the plug-in has it now, also when another process brought it up: its stage,
    // location, the moment it came up and whether the kill switch's table is in place.
    QCoro::Task<TunnelProtocol::TunnelState> tunnelState();

    // Follows the tunnel's state as the plug-in reports it (its location, coverage, whether the
    // kill switch's table is in place) without initialising anything; initialize() does it too.
    void followState();
    // Whether the kill switch's table is in place, with the stage it was last reported with; only
    // while the state is followed.
    bool killSwitchHolding() const { return m_killSwitchHolding; }
    VpnStage reportedStage() const { return m_reportedStage; }

    // Whether the tunnel that is up or coming up carries all traffic, as this process last learnt
    // it (from its own connect or the plug-in's answer); none while no tunnel is known.
    std::optional<bool> fullTunnel() const { return m_fullTunnel; }
    // The location of the tunnel the service has (up or coming up), whoever started it; empty
    // without one.
    const QString& tunnelLocation() const { return m_tunnelLocation; }

signals:
    void stages(VpnStage stage);
    // The tunnel's location as the service reports it, before the stage it comes with.
    void tunnelLocationChanged(const QString& code);
    // A connect went ahead without the kill switch; the text to show once.
    void killSwitchNotice(const QString& text);
    void fullTunnelChanged();
    // killSwitchHolding() or reportedStage() changed.
    void reportedStateChanged();

private:
    VpnService() = default;
    // "initialize" with the tunnel names and the kill-switch flags.
    QCoro::Task<TunnelProtocol::InitializeAnswer> sendInitialize();
    void setFullTunnel(std::optional<bool> value);
    // Follows the plug-in's state and stages from now on, the current ones first.
    void follow();
    void takeState(const TunnelProtocol::TunnelState& state);
    void takeStage(const QString& code);

    bool m_initialized = false;
    QPointer<TunnelPlugin> m_stateFollowed;
    QPointer<TunnelPlugin> m_followed;
    std::optional<bool> m_fullTunnel;
    QString m_tunnelLocation;
    bool m_killSwitchHolding = false;
    VpnStage m_reportedStage = VpnStage::disconnected;
};
