/*
 * Keeps the kill switch's four flags in memory, mirrors them to the preferences store and words
 * the texts shown about them. load() fills the members once; after that the setters change a
 * member, signal it and then write it out. The text functions are static and work from their
 * arguments alone, so a caller can pass a state that differs from the stored one.
 */
#include "vpn/kill_switch_setting.h"

#include <QCoreApplication>

KillSwitchSetting& KillSwitchSetting::instance() {
    // Never deleted, so no destructor runs at exit while other objects may still use the setting.
    static KillSwitchSetting* setting = new KillSwitchSetting();
    return *setting;
}

KillSwitchSetting::KillSwitchSetting(PreferencesFile preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences)) {}

QCoro::Task<> KillSwitchSetting::load() {
    if (m_loaded) co_return;
    const auto settings = m_preferences.open();
    // If this throws, no member has changed and m_loaded is still false, so a later load() reads
    // again.
    PreferencesFile::checkReadable(*settings);
    const bool enabled = settings->value(QLatin1String(enabledKey), false).toBool();
    m_allowLocalNetworks = settings->value(QLatin1String(localNetworksKey), true).toBool();
    const bool wanted = settings->value(QLatin1String(tunnelWantedKey), false).toBool();
    const bool persistent = settings->value(QLatin1String(persistentKey), false).toBool();
    // Set before the signals, so a slot that calls load() returns at once. The signals follow one
    // by one: a slot on persistentChanged still sees the earlier enabled and tunnelWanted.
    m_loaded = true;
    if (persistent != m_persistent) {
        m_persistent = persistent;
        emit persistentChanged(persistent);
    }
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged(enabled);
    }
    if (wanted != m_tunnelWanted) {
        m_tunnelWanted = wanted;
        emit tunnelWantedChanged(wanted);
    }
}

TunnelProtocol::KillSwitchFlags KillSwitchSetting::flags() const {
    // Filled by position: four bools in a wrong order would still compile.
    return {m_enabled, m_tunnelWanted, m_allowLocalNetworks, m_persistent};
}

QCoro::Task<> KillSwitchSetting::store(const char* key, bool value) {
    const auto settings = m_preferences.open();
    settings->setValue(QLatin1String(key), value);
    PreferencesFile::commit(*settings);
    co_return;
}

QCoro::Task<> KillSwitchSetting::setEnabled(bool value) {
    if (value != m_enabled) {
        m_enabled = value;
        emit enabledChanged(value);
    }
    // Written even when the member already had this value, so repeating a call whose write failed
    // tries the write again. The member keeps the new value if the write throws.
    co_await store(enabledKey, value);
}

QCoro::Task<> KillSwitchSetting::setTunnelWanted(bool value) {
    if (value != m_tunnelWanted) {
        m_tunnelWanted = value;
        emit tunnelWantedChanged(value);
    }
    co_await store(tunnelWantedKey, value);
}

QCoro::Task<> KillSwitchSetting::setPersistent(bool value) {
    if (value != m_persistent) {
        m_persistent = value;
        emit persistentChanged(value);
    }
    co_await store(persistentKey, value);
}

QString KillSwitchSetting::refusalText() {
    return QCoreApplication::translate("KillSwitch",
                                       "The kill switch needs a tunnel that carries all your traffic.");
}

QString KillSwitchSetting::idleReason(bool enabled, bool tableInPlace, std::optional<bool> fullTunnel) {
    if (!enabled || tableInPlace) return {};
    // An empty optional does not equal false, so this matches only a tunnel known not to carry
    // everything; the next line tests for emptiness, not for the value.
    if (fullTunnel == false) return refusalText();
    if (!fullTunnel) return QCoreApplication::translate("KillSwitch", "No tunnel is up to guard.");
    return QCoreApplication::translate("KillSwitch", "No blocking table is in place for this tunnel.");
}

QString KillSwitchSetting::unguardedNote(bool enabled, std::optional<bool> fullTunnel) {
    return enabled && fullTunnel == false ? refusalText() : QString();
}

QString KillSwitchSetting::blockedText(VpnStage stage, bool guarding, bool dropped) {
    if (!guarding) return {};
    // Connecting or preparing counts as coming back only after a drop: with dropped true the text
    // is the reconnecting one, on a first connect it is empty.
    const bool comingBack = stage == VpnStage::reconnect ||
                            (dropped && (stage == VpnStage::connecting || stage == VpnStage::preparing));
    if (comingBack) return QCoreApplication::translate("KillSwitch", "Blocked — reconnecting…");
    if (stage == VpnStage::noConnection || stage == VpnStage::disconnected)
        return QCoreApplication::translate("KillSwitch", "Blocked — not connected");
    return {};
}
