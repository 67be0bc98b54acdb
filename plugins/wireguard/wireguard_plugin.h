#pragma once

class Messenger;
class TunnelBackend;

// The tunnel plug-in: control channel "pelmora/wireguard" ("initialize", "start", "stop",
// "stage") and stage event channel "pelmora/wireguard/stage", which sends the current stage to
// a new listener first. The backend is chosen once: PELMORA_TUNNEL_BACKEND, else linux when
// usable, else simulated.
namespace WireguardPlugin {

inline constexpr auto controlChannel = "pelmora/wireguard";
inline constexpr auto stageChannel = "pelmora/wireguard/stage";

void registerWith(Messenger* messenger);
// The backend serving this process (created on first use).
TunnelBackend& backend();

} // namespace WireguardPlugin
