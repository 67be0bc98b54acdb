#pragma once

#include <QString>

// Whether this process can have a real WireGuard tunnel: the tunnel service answers on the system
// bus (running, or activatable). The reason says what is missing.
struct TunnelAvailability {
    bool usable = false;
    QString reason;
};

TunnelAvailability linuxTunnelAvailability();

// Whether the tunnel service answers on the system bus now: a ping within the time limit. With
// start the bus may start it first (D-Bus activation, through systemd where it is installed).
// Answers the reason when it does not, else empty.
QString tunnelServiceProblem(bool start);
