#pragma once

#include "vpn/vpn_stage.h"

#include <QString>

// The status pill's look and line: the home's top bar and the status icon read it from here.
enum class StatusTone {
    protectedTone,
    busy,
    unprotected,
};

// Connected first, then busy (a connect started here counts as busy), else unprotected.
StatusTone statusPillTone(VpnStage stage, bool starting);
// "Protected · " + the location's name, "Connecting…" or "Unprotected".
QString statusPillText(VpnStage stage, bool starting, const QString& locationName);
