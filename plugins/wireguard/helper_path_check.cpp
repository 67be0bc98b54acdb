/*
 * Decides whether a helper program's path may be run with root's rights, throwing Refusal at the
 * first check that fails. resolveForRoot() turns the path into its real one, checks the file
 * itself, then each folder up to "/", and returns the real path. requireExactForRoot() builds on
 * it and also demands that the path given was already the real one.
 */
#include "helper_path_check.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace HelperPathCheck {
namespace {

[[noreturn]] void refuse(const QString& text) {
    throw Refusal(text.toStdString());
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

struct stat statOf(const QByteArray& path) {
    struct stat info {};
    // lstat does not follow links: should an entry have become a symbolic link since realpath ran,
    // the link itself is examined and fails the regular-file or folder test.
    if (::lstat(path.constData(), &info) != 0)
        refuse(QStringLiteral("cannot check %1: %2").arg(QFile::decodeName(path), systemError(errno)));
    return info;
}

// A sticky folder lets others add entries but not rename or remove root's.
void requireOnlyRootCanWrite(const struct stat& info, const QByteArray& path, bool folder) {
    if (info.st_uid != 0) refuse(QStringLiteral("%1 is not owned by root").arg(QFile::decodeName(path)));
    const bool othersCanWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // A folder with mode 1777 passes and one with 0777 or 0775 does not; a file gets no such
    // exception.
    if (othersCanWrite && !(folder && (info.st_mode & S_ISVTX)))
        refuse(QStringLiteral("%1 is writable by group or others").arg(QFile::decodeName(path)));
}

} // namespace

QString resolveForRoot(const QString& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(path).constData(), nullptr), &std::free);
    if (!real)
        refuse(QStringLiteral("the tunnel helper %1 cannot be resolved: %2").arg(path, systemError(errno)));
    const QByteArray file(real.get());

    const struct stat info = statOf(file);
    if (!S_ISREG(info.st_mode))
        refuse(QStringLiteral("the tunnel helper %1 is not a regular file").arg(QFile::decodeName(file)));
    if (!(info.st_mode & S_IXUSR))
        refuse(QStringLiteral("the tunnel helper %1 is not executable").arg(QFile::decodeName(file)));
    requireOnlyRootCanWrite(info, file, false);

    QByteArray folder = file;
    while (folder != "/") {
        // For "/usr/bin/x" this gives "/usr/bin", "/usr", then "/": the last slash is at 0 there,
        // and the minimum of 1 keeps it instead of leaving an empty path. The loop tests the
        // folder before cutting it, so "/" is checked too.
        folder.truncate(qMax(folder.lastIndexOf('/'), qsizetype(1)));
        const struct stat above = statOf(folder);
        if (!S_ISDIR(above.st_mode))
            refuse(QStringLiteral("cannot check %1: not a folder").arg(QFile::decodeName(folder)));
        requireOnlyRootCanWrite(above, folder, true);
    }
    return QFile::decodeName(file);
}

QString requireExactForRoot(const QString& path) {
    const QString real = resolveForRoot(path);
    if (real != path)
        refuse(QStringLiteral("the tunnel helper %1 is not its own real path (%2)").arg(path, real));
    return real;
}

} // namespace HelperPathCheck
