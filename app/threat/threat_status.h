#pragma once
// What the Threat Protection screen says about itself: the status from the switch and the tunnel,
// and the main button's label.

#include "vpn/vpn_stage.h"

#include <QRgb>
#include <QString>
#include <optional>

struct ThreatStatus {
    QString text;
    QRgb color;
    QString glyph;
};

// First match wins: off, then connected, then everything else (a switch not yet read counts as on).
ThreatStatus threatStatus(std::optional<bool> enabled, VpnStage stage);

// "Turn off" while on or not yet read, "Turn on" while off.
QString threatButtonLabel(std::optional<bool> enabled);
