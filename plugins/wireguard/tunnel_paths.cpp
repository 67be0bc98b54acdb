/*
 * Works out where the tunnel's files lie and which interface name to use, and looks in sysfs for a
 * live interface. The path builders only join strings: they create no folder, so two processes
 * meet at the same file only if they pass the same folder and name.
 */
#include "tunnel_paths.h"

#include "platform/app_dirs.h"
#include "platform/app_identity.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace TunnelPaths {

bool isValidInterfaceName(const QString& name) {
    // Fifteen characters is the kernel's limit for an interface name. The set has no slash, so a
    // name stays a single path component.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_=+.-]{1,15}$"));
    // A leading "-" would reach wg and ip as an option.
    return pattern.match(name).hasMatch() && !name.startsWith(QLatin1Char('-')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString interfaceName() {
    const QString fromEnv = qEnvironmentVariable("PELMORA_TUNNEL_INTERFACE");
    // An invalid override is dropped silently, just like an unset one.
    return isValidInterfaceName(fromEnv) ? fromEnv : QString::fromLatin1(tunnelName);
}

QString linuxRuntimeDir() {
    const QString fromEnv = qEnvironmentVariable("PELMORA_TUNNEL_DIR");
    return fromEnv.isEmpty() ? fixedLinuxRuntimeDir() : fromEnv;
}

QString fixedLinuxRuntimeDir() {
    return QStringLiteral("/run/") + QString::fromLatin1(AppIdentity::identifier);
}

QString simulatedRuntimeDir() {
    const QString fromEnv = qEnvironmentVariable("PELMORA_TUNNEL_DIR");
    return fromEnv.isEmpty() ? AppDirs::runtimeDir() : fromEnv;
}

QString configDir(const QString& runtimeDir) {
    return QDir(runtimeDir).filePath(QStringLiteral("tunnels"));
}

QString configPath(const QString& runtimeDir, const QString& interfaceName) {
    return QDir(configDir(runtimeDir)).filePath(interfaceName + QStringLiteral(".conf"));
}

QString recordPath(const QString& runtimeDir, const QString& interfaceName) {
    return QDir(runtimeDir).filePath(interfaceName + QStringLiteral(".json"));
}

QString killSwitchMarkerPath(const QString& runtimeDir) {
    return QDir(runtimeDir).filePath(QStringLiteral("kill-switch"));
}

bool interfacePresent(const QString& interfaceName) {
    // Without the name check an empty name would test /sys/class/net/ itself, which exists.
    return isValidInterfaceName(interfaceName) &&
           QFileInfo::exists(QStringLiteral("/sys/class/net/") + interfaceName);
}

} // namespace TunnelPaths
