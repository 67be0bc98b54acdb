#pragma once

#include <QString>

// Where tunnel files live and what the interface is called. The environment overrides exist for
// tests and development runs; a helper started through pkexec never sees them.
namespace TunnelPaths {

inline constexpr auto tunnelName = "dovuvevude";

// env PELMORA_TUNNEL_INTERFACE when it is a valid interface name, else "dovuvevude".
QString interfaceName();
// ^[A-Za-z0-9_=+.-]{1,15}$, not starting with "-" and neither "." nor "..".
bool isValidInterfaceName(const QString& name);

// The privileged helper's folder: env PELMORA_TUNNEL_DIR, else the fixed one below.
QString linuxRuntimeDir();
// /run/com.brantlow.dovuvevude
QString fixedLinuxRuntimeDir();
// The simulated tunnel's folder: env PELMORA_TUNNEL_DIR, else the app's per-user runtime folder.
QString simulatedRuntimeDir();

// Private folder of the configuration files inside a runtime folder (0700).
QString configDir(const QString& runtimeDir);
QString configPath(const QString& runtimeDir, const QString& interfaceName);
QString recordPath(const QString& runtimeDir, const QString& interfaceName);
// Present (readable by everyone) while the helper keeps the kill switch's table in place.
QString killSwitchMarkerPath(const QString& runtimeDir);

// Read without privileges from /sys/class/net of the calling process's namespace.
bool interfacePresent(const QString& interfaceName);

} // namespace TunnelPaths
