#pragma once

#include "platform/tunnel_bus_address.h"

// The tunnel service's place on the system bus and what it asks polkit. The service, its clients,
// the bus policy and the polkit actions all name these.
namespace TunnelBus {

inline constexpr auto serviceName = TunnelBusAddress::serviceName;
inline constexpr auto objectPath = TunnelBusAddress::objectPath;
inline constexpr auto interfaceName = TunnelBusAddress::interfaceName;
inline constexpr auto stateSignal = "StateChanged";
// The service's methods for the plug-in's calls (platform/tunnel_protocol.h), each taking and
// answering the call's map; "State" answers "state" and "stage" alike.
namespace Method {
inline constexpr auto initialize = "Initialize";
inline constexpr auto start = "Start";
inline constexpr auto stop = "Stop";
inline constexpr auto state = "State";
// Read-only, for anyone: the firewall tables the connection check judges.
inline constexpr auto firewall = TunnelBusAddress::firewallMethod;
} // namespace Method

// Connect, disconnect and switch of location.
inline constexpr auto controlAction = "com.brantlow.dovuvevude.tunnel.control";
// The kill switch on or off, and whether it blocks while the app is not running.
inline constexpr auto killSwitchAction = "com.brantlow.dovuvevude.tunnel.kill-switch";

// A changing call the caller may not make; the text is what the app and the CLI show.
inline constexpr auto notAllowedError = "com.brantlow.dovuvevude.Tunnel.Error.NotAllowed";
inline constexpr auto notAllowedCode = "not_allowed";
inline constexpr auto notAllowedText = "Not allowed to change the VPN from this session.";

// Any other failure of a call carries the engine's code after this prefix.
inline constexpr auto errorPrefix = "com.brantlow.dovuvevude.Tunnel.Error.";

} // namespace TunnelBus
