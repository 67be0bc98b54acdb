#pragma once

class Messenger;
class TunnelBackend;

// The tunnel plug-in: serves the control and event channels of platform/tunnel_protocol.h, each
// event channel sending the current value to a new listener first. The backend is chosen once:
// PELMORA_TUNNEL_BACKEND, else linux when usable, else simulated.
namespace WireguardPlugin {

void registerWith(Messenger* messenger);
// The backend serving this process (created on first use).
TunnelBackend& backend();

} // namespace WireguardPlugin
