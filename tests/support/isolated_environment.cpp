/*
 * Builds the environment by copying the caller's, removing what would tie the program to this
 * machine's user, and then adding folders under root. The removal has to come first, or it would
 * also take out the PELMORA_ values set at the end.
 */
#include "support/isolated_environment.h"

#include <QDir>
#include <QFile>

namespace test_support {

QProcessEnvironment isolatedEnvironment(const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys())
        if (key.startsWith(QLatin1String("PELMORA_"))) environment.remove(key);
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QDir base(root);
    // Creates the folder and points the variable at it: with root "/tmp/t", HOME becomes
    // "/tmp/t/home".
    const auto folder = [&](const char* variable, const char* name) {
        base.mkpath(QString::fromLatin1(name));
        environment.insert(QString::fromLatin1(variable), base.filePath(QString::fromLatin1(name)));
    };
    folder("XDG_RUNTIME_DIR", "run");
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(base.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    folder("HOME", "home");
    folder("XDG_CONFIG_HOME", "config");
    folder("XDG_DATA_HOME", "data");
    folder("XDG_CACHE_HOME", "cache");
    folder("XDG_STATE_HOME", "state");
    folder("PELMORA_TUNNEL_DIR", "tunnel");
    environment.insert(QStringLiteral("PELMORA_TUNNEL_BACKEND"), QStringLiteral("simulated"));
    return environment;
}

} // namespace test_support
