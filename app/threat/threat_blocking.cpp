/*
 * Combines the tunnel's state and the switch into one flag, recomputed when either changes and
 * signalled only when the result differs.
 */
#include "threat/threat_blocking.h"

ThreatBlocking::ThreatBlocking(ThreatProtectionSetting& setting, QObject* parent)
    : QObject(parent)
    , m_setting(setting) {
    connect(&m_setting, &ThreatProtectionSetting::enabledChanged, this, &ThreatBlocking::refresh);
}

void ThreatBlocking::setConnected(bool connected) {
    m_connected = connected;
    refresh();
}

void ThreatBlocking::refresh() {
    // Connected with a switch not yet read gives true.
    const bool active = m_connected && m_setting.enabled().value_or(true);
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
}
