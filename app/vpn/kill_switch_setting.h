#pragma once
// The kill-switch setting, kept in the per-user preferences store: whether it is on, whether it
// lets the local networks through, whether it is persistent (the tunnel service keeps its table
// while the app is not running and across reboots), and whether a full tunnel is wanted (set at a
// connect, cleared by a deliberate disconnect) so that a service started later keeps its table.

#include "platform/preferences_file.h"
#include "platform/tunnel_protocol.h"
#include "vpn/vpn_stage.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <qcorotask.h>

class KillSwitchSetting : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool persistent READ persistent NOTIFY persistentChanged)

public:
    static constexpr auto enabledKey = "setting_kill_switch";
    static constexpr auto localNetworksKey = "setting_kill_switch_local_networks";
    static constexpr auto tunnelWantedKey = "kill_switch_tunnel_wanted";
    // Off by default: a block that outlives the app is asked for.
    static constexpr auto persistentKey = "setting_kill_switch_persistent";

    static KillSwitchSetting& instance();
    explicit KillSwitchSetting(PreferencesFile preferences = {}, QObject* parent = nullptr);

    // Reads the values once per store.
    QCoro::Task<> load();
    bool enabled() const { return m_enabled; }
    bool allowLocalNetworks() const { return m_allowLocalNetworks; }
    bool tunnelWanted() const { return m_tunnelWanted; }
    bool persistent() const { return m_persistent; }
    // The flags the tunnel plug-in's "initialize" carries.
    TunnelProtocol::KillSwitchFlags flags() const;

    // Each takes the value at once, then completes when it is stored (throws PreferencesException).
    QCoro::Task<> setEnabled(bool value);
    QCoro::Task<> setTunnelWanted(bool value);
    QCoro::Task<> setPersistent(bool value);

    // "The kill switch needs a tunnel that carries all your traffic."
    static QString refusalText();
    // Why a switch that is on holds nothing back, for whatever shows its state in full; empty
    // when it is off or its table is in place. fullTunnel: as VpnService::fullTunnel().
    static QString idleReason(bool enabled, bool tableInPlace, std::optional<bool> fullTunnel);
    // The note beside the switch in the window: refusalText() while it is on and the tunnel that is
    // up does not carry all traffic, so the switch guards nothing; else empty.
    static QString unguardedNote(bool enabled, std::optional<bool> fullTunnel);
    // What the status pill and the connect card read while the table holds traffic back, else
    // empty. dropped: the tunnel fell away since it was last connected.
    static QString blockedText(VpnStage stage, bool guarding, bool dropped);

signals:
    void enabledChanged(bool value);
    void tunnelWantedChanged(bool value);
    void persistentChanged(bool value);

private:
    QCoro::Task<> store(const char* key, bool value);

    PreferencesFile m_preferences;
    bool m_enabled = false;
    bool m_allowLocalNetworks = true;
    bool m_tunnelWanted = false;
    bool m_persistent = false;
    bool m_loaded = false;
};
