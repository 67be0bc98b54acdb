#pragma once

#include <QString>

// Whether this process can have a real WireGuard tunnel: the tunnel service answers on the system
// bus (running, or activatable). The reason says what is missing.
struct TunnelAvailability {
    bool usable = false;
    QString reason;
};

TunnelAvailability linuxTunnelAvailability();
