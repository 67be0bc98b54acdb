/*
 * Decides whether a real tunnel can be made by checking its needs in turn; the first one missing
 * ends the check and becomes the reason.
 */
#include "tunnel_availability.h"

#include "helper_path_check.h"
#include "linux_backend.h"
#include "tunnel_paths.h"

#include <QFileInfo>
#include <QStandardPaths>

TunnelAvailability linuxTunnelAvailability() {
    const bool kernel = QFileInfo::exists(QStringLiteral("/sys/module/wireguard"));
    if (!kernel && QStandardPaths::findExecutable(QStringLiteral("wireguard-go")).isEmpty())
        return {false,
                QStringLiteral("no WireGuard implementation (neither the kernel module nor wireguard-go)")};
    // Only the userspace implementation needs the tun device.
    if (!kernel && !QFileInfo::exists(QStringLiteral("/dev/net/tun")))
        return {false, QStringLiteral("wireguard-go needs /dev/net/tun, which is missing")};
    if (QStandardPaths::findExecutable(QStringLiteral("wg-quick")).isEmpty())
        return {false, QStringLiteral("wg-quick is not installed")};
    try {
        // Called for its refusal alone: the command it returns is dropped, and the refusal's text
        // becomes the reason.
        LinuxBackend::helperCommand(TunnelPaths::linuxRuntimeDir(), TunnelPaths::interfaceName());
    } catch (const HelperPathCheck::Refusal& refusal) {
        return {false, QString::fromUtf8(refusal.what())};
    }
    return {true, {}};
}
