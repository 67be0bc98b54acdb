/*
 * Resolves paths as text, without looking at the file system or at links. mapUnderRoot and
 * keepUnderRoot both normalise first, so that ".." is used up before the root is added or
 * compared.
 */
#include "scan/root_paths.h"

#include <QList>

namespace scan {

std::optional<QByteArray> normalisedPath(QByteArrayView path) {
    const bool absolute = path.startsWith('/');
    QList<QByteArrayView> segments;
    // "/a/./b/../c" gives "/a/c"; "a/../../b" gives none. start may equal the size, which yields a
    // last empty segment, so an empty path gives an empty result, not none.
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
    // "/" maps to the root itself, with no slash added.
    return *normal == "/" ? root.toByteArray() : root.toByteArray() + *normal;
}

std::optional<QByteArray> keepUnderRoot(QByteArrayView root, QByteArrayView realPath) {
    if (root.isEmpty()) return realPath.toByteArray();
    const auto normal = normalisedPath(realPath);
    if (!normal || !normal->startsWith(root)) return std::nullopt;
    // The root must end at a segment border: "/mnt/v2/x" starts with "/mnt/v" but is refused. This
    // needs a normalised root without a slash at its end.
    if (normal->size() > root.size() && normal->at(root.size()) != '/') return std::nullopt;
    return normal;
}

} // namespace scan
