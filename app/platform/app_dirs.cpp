/*
 * Finds the folders for application data and for runtime state, creating them on each call if they
 * are missing. Both accessors go through ensure, which returns the path it was given or throws.
 */
#include "platform/app_dirs.h"

#include "platform/app_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace AppDirs {
namespace {

QString ensure(const QString& path, bool privateFolder) {
    if (path.isEmpty() || !QDir().mkpath(path))
        throw DirectoryException(QStringLiteral("Cannot create the folder %1").arg(path).toStdString());
    if (privateFolder) {
        const QFileInfo info(path);
        // mkpath also succeeds for a folder that already exists, so the owner is checked before
        // the permissions are changed.
        if (info.isSymLink() || info.ownerId() != ::getuid())
            throw DirectoryException(QStringLiteral("The folder %1 is not ours").arg(path).toStdString());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return path;
}

} // namespace

QString applicationSupportDir() {
    // AppDataLocation contains the organisation and application names, so AppIdentity::apply has
    // to run first.
    return ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), false);
}

QString runtimeDir() {
    const QString name = QString::fromLatin1(AppIdentity::identifier);
    QString base = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    // For user 1000 the fallback is com.brantlow.dovuvevude-1000 in the temporary folder; the
    // number keeps users who share that folder apart.
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return ensure(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral("-%1").arg(::getuid()),
                      true);
    return ensure(base + QLatin1Char('/') + name, true);
}

} // namespace AppDirs
