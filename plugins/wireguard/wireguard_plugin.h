#pragma once

class TunnelBackend;

// The tunnel plug-in: its backend serves the app's typed calls (platform/tunnel_plugin.h). The
// backend is chosen once: PELMORA_TUNNEL_BACKEND, else linux when usable, else simulated.
namespace WireguardPlugin {

// Puts the backend in place as the process's tunnel plug-in.
void install();
// The backend serving this process (created on first use).
TunnelBackend& backend();

} // namespace WireguardPlugin
