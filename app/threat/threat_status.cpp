/*
 * Turns the switch and the tunnel's stage into what the user reads, with no state of its own.
 */
#include "threat/threat_status.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QCoreApplication>

ThreatStatus threatStatus(std::optional<bool> enabled, VpnStage stage) {
    // An empty optional does not equal false, so an unread switch falls through; with a connected
    // tunnel it gives "Protecting you". Testing !enabled would report it as off.
    if (enabled == false)
        return {QCoreApplication::translate("ThreatProtection", "Off"), Palette::textMuted, Icons::block()};
    if (stage == VpnStage::connected)
        return {QCoreApplication::translate("ThreatProtection", "Protecting you"), Palette::statusGood,
                Icons::shield()};
    return {QCoreApplication::translate("ThreatProtection", "Connect VPN to start"), Palette::statusBusy,
            Icons::bolt()};
}

QString threatButtonLabel(std::optional<bool> enabled) {
    return enabled == false ? QCoreApplication::translate("ThreatProtection", "Turn on")
                            : QCoreApplication::translate("ThreatProtection", "Turn off");
}
