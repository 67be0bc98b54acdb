#pragma once

class Messenger;
class TunnelBackend;

// The tunnel plug-in: control channel "pelmora/wireguard" ("initialize", "start", "stop",
// "stage", "state") and the event channels "pelmora/wireguard/stage" (stage codes) and
// "pelmora/wireguard/state" (the tunnel's state map, with its location), each sending the current
// one to a new listener first; a state goes out before the stage it comes with. The backend is chosen once:
// PELMORA_TUNNEL_BACKEND, else linux when usable, else simulated.
namespace WireguardPlugin {

inline constexpr auto controlChannel = "pelmora/wireguard";
inline constexpr auto stageChannel = "pelmora/wireguard/stage";
inline constexpr auto stateChannel = "pelmora/wireguard/state";

void registerWith(Messenger* messenger);
// The backend serving this process (created on first use).
TunnelBackend& backend();

} // namespace WireguardPlugin
