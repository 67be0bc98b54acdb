#pragma once

#include <QString>

// Whether this machine can make a real WireGuard tunnel for this process: a WireGuard
// implementation (the kernel module or wireguard-go), wg-quick, and either root with the
// helper program or pkexec with the installed helper. The reason says what is missing.
struct TunnelAvailability {
    bool usable = false;
    QString reason;
};

TunnelAvailability linuxTunnelAvailability();
