/*
 * Reduces the stage and the starting flag to one of three tones and chooses the translated text
 * from that tone, so look and words agree.
 */
#include "vpn/status_pill.h"

#include <QCoreApplication>

StatusTone statusPillTone(VpnStage stage, bool starting) {
    // Tested before starting, so a connected stage wins even while the flag is still set.
    if (stage == VpnStage::connected) return StatusTone::protectedTone;
    if (starting || VpnStages::isBusy(stage)) return StatusTone::busy;
    return StatusTone::unprotected;
}

QString statusPillText(VpnStage stage, bool starting, const QString& locationName) {
    switch (statusPillTone(stage, starting)) {
    case StatusTone::protectedTone:
        return QCoreApplication::translate("StatusPill", "Protected · %1").arg(locationName);
    case StatusTone::busy:
        return QCoreApplication::translate("StatusPill", "Connecting…");
    case StatusTone::unprotected:
        break;
    }
    return QCoreApplication::translate("StatusPill", "Unprotected");
}
