#include "tunnel_availability.h"

#include "linux_backend.h"

TunnelAvailability linuxTunnelAvailability() {
    // The service checks WireGuard itself; here it only has to answer.
    if (const QString reason = LinuxBackend::unavailableReason(); !reason.isEmpty()) return {false, reason};
    return {true, {}};
}
