#pragma once

#include "kill_switch_rules.h"
#include "tunnel_start_request.h"

#include <QString>

#include <optional>

// The persistent kill switch's tunnel: the last full tunnel it guarded, kept beside the table's
// record in the service's state folder, so that the service started at boot brings that tunnel
// back. Through it the app reaches the backend again (sign-in, a fresh configuration) while the
// table lets nothing but the tunnel's own flow out. It holds the tunnel's private key: root's alone
// (0600 in the service's 0700 folder), and it goes wherever the table's record goes.
namespace KeptTunnel {

// None without a file, or with one that does not parse as a start the service may make.
std::optional<TunnelStartRequest> read(const QString& path);
// Answers whether it was written.
bool write(const QString& path, const TunnelStartRequest& request);
void remove(const QString& path);
// Whether the tunnel's endpoint is the address and port the kept table lets through.
bool passes(const TunnelStartRequest& request, const KillSwitchRules& rules);

} // namespace KeptTunnel
