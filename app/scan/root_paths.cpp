#include "scan/root_paths.h"

#include <QList>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace scan {
namespace {

NodeKind kindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return NodeKind::File;
    if (S_ISDIR(info.st_mode)) return NodeKind::Folder;
    return NodeKind::Other;
}

// A missing entry (or a file where a folder is named) is no error.
bool isAbsence(int error) {
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

std::optional<QByteArray> normalisedPath(QByteArrayView path) {
    const bool absolute = path.startsWith('/');
    QList<QByteArrayView> segments;
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0) end = path.size();
        const QByteArrayView segment = path.sliced(start, end - start);
        start = end + 1;
        if (segment.isEmpty() || segment == ".") continue;
        if (segment == "..") {
            if (!segments.isEmpty())
                segments.removeLast();
            else if (!absolute)
                return std::nullopt;
            continue;
        }
        segments.append(segment);
    }
    QByteArray out;
    for (const QByteArrayView segment : segments) {
        if (absolute || !out.isEmpty()) out += '/';
        out += segment;
    }
    if (out.isEmpty() && absolute) out = "/";
    return out;
}

std::optional<QByteArray> mapUnderRoot(QByteArrayView root, QByteArrayView systemPath) {
    if (root.isEmpty()) return systemPath.toByteArray();
    if (!systemPath.startsWith('/')) return std::nullopt;
    const auto normal = normalisedPath(systemPath);
    if (!normal) return std::nullopt;
    return *normal == "/" ? root.toByteArray() : root.toByteArray() + *normal;
}

std::optional<QByteArray> keepUnderRoot(QByteArrayView root, QByteArrayView realPath) {
    if (root.isEmpty()) return realPath.toByteArray();
    const auto normal = normalisedPath(realPath);
    if (!normal || !normal->startsWith(root)) return std::nullopt;
    if (normal->size() > root.size() && normal->at(root.size()) != '/') return std::nullopt;
    return normal;
}

NodeKind nodeKind(QByteArrayView root, const QByteArray& realPath) {
    struct stat info {};
    if (root.isEmpty()) {
        if (::stat(realPath.constData(), &info) == 0) return kindOf(info);
        if (isAbsence(errno)) return NodeKind::None;
        throw std::system_error(errno, std::generic_category(), realPath.toStdString());
    }
    if (!realPath.startsWith(root) || (realPath.size() > root.size() && realPath[root.size()] != '/'))
        return NodeKind::Other;
    if (realPath.size() == root.size()) { // the root itself, as given
        if (::stat(realPath.constData(), &info) == 0) return kindOf(info);
        if (isAbsence(errno)) return NodeKind::None;
        throw std::system_error(errno, std::generic_category(), realPath.toStdString());
    }
    // Every segment below the root, shortest first, without following links.
    for (qsizetype at = root.size(); at < realPath.size();) {
        qsizetype next = realPath.indexOf('/', at + 1);
        if (next < 0) next = realPath.size();
        const QByteArray prefix = realPath.left(next);
        if (::lstat(prefix.constData(), &info) != 0) {
            if (isAbsence(errno)) return NodeKind::None;
            throw std::system_error(errno, std::generic_category(), prefix.toStdString());
        }
        if (S_ISLNK(info.st_mode)) return NodeKind::Other;
        if (next < realPath.size() && !S_ISDIR(info.st_mode)) return NodeKind::None;
        at = next;
    }
    return kindOf(info);
}

} // namespace scan
