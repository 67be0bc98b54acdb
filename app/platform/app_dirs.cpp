#include "platform/app_dirs.h"

#include "platform/app_identity.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace AppDirs {
namespace {

QString ensure(const QString& path) {
    if (path.isEmpty() || !QDir().mkpath(path))
        throw DirectoryException(QStringLiteral("Cannot create the folder %1").arg(path).toStdString());
    return path;
}

// Why the folder at path cannot hold this user's runtime state, or nothing when it can: it must be
// a folder itself (not a link to one), ours, and closed to the group and to others.
std::optional<QString> unsafe(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode)) return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("it is not a folder");
    if (info.st_uid != ::getuid()) return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("others may use it (mode %1)")
            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return std::nullopt;
}

// Makes the folder private to us when missing; answers why it cannot be used, if it cannot.
std::optional<QString> makePrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) == 0) {
        // The umask may have taken bits of our own; the folder is new and ours.
        ::chmod(native.constData(), S_IRWXU);
    } else if (errno != EEXIST) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return unsafe(path);
}

// QDir::tempPath() is empty when TMPDIR names no folder: a folder made "in" it would land in /.
QString temporaryFolder() {
    const QString path = QDir::tempPath();
    if (path.isEmpty())
        throw DirectoryException(QStringLiteral("No private runtime folder can be made: the temporary folder "
                                                "%1 does not exist")
                                     .arg(qEnvironmentVariable("TMPDIR"))
                                     .toStdString());
    return path;
}

struct Fallback {
    QString preferred;
    QString folder;
};

QMutex fallbackLock;
std::optional<Fallback> fallback;

void removeFallback() {
    const QMutexLocker locker(&fallbackLock);
    if (fallback) QDir(fallback->folder).removeRecursively();
}

// A fresh folder of our own under the temporary folder, for a preferred one we must not use.
QString fallbackFor(const QString& preferred, const QString& why) {
    const QMutexLocker locker(&fallbackLock);
    if (fallback && fallback->preferred == preferred && !unsafe(fallback->folder)) return fallback->folder;
    const QString name = QString::fromLatin1(AppIdentity::identifier);
    const QString temp = temporaryFolder();
    QByteArray pattern =
        QFile::encodeName(temp + QLatin1Char('/') + name + QStringLiteral("-%1-XXXXXX").arg(::getuid()));
    if (!::mkdtemp(pattern.data()))
        throw DirectoryException(
            QStringLiteral("The runtime folder %1 cannot be used (%2), and no private one "
                           "could be made in %3: %4")
                .arg(preferred, why, temp, QString::fromLocal8Bit(std::strerror(errno)))
                .toStdString());
    const QString folder = QFile::decodeName(pattern);
    if (fallback)
        QDir(fallback->folder).removeRecursively();
    else
        qAddPostRoutine(removeFallback);
    fallback = Fallback{preferred, folder};
    qCWarning(lcPlatform).noquote() << "the runtime folder" << preferred
                                    << "cannot be used (" + why + "); using" << folder << "instead";
    return folder;
}

} // namespace

QString applicationSupportDir() {
    return ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString runtimeDir() {
    const QString name = QString::fromLatin1(AppIdentity::identifier);
    const QString base = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    const QString preferred =
        base.isEmpty() || !QFileInfo(base).isDir()
            ? temporaryFolder() + QLatin1Char('/') + name + QStringLiteral("-%1").arg(::getuid())
            : base + QLatin1Char('/') + name;
    if (const auto why = makePrivate(preferred)) return fallbackFor(preferred, *why);
    return preferred;
}

} // namespace AppDirs
