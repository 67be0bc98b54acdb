#pragma once
// Paths of a system read below a root folder (a mounted volume, a test tree). Every path the
// scan derives from the system's own data (a launch item's program, a bundle's executable) is
// normalised and kept below the root (SystemTree then reads them without following a link), so a
// crafted launch item or link cannot make the scan read a file outside it.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace scan {

// "." and empty segments dropped, ".." taking back one segment; an absolute path never rises
// above "/", a relative one keeps no leading "..": it is refused (none) instead.
std::optional<QByteArray> normalisedPath(QByteArrayView path);

// A system path (absolute) below root: root + its normalised form. Without a root the path
// unchanged. Relative paths are refused when there is a root.
std::optional<QByteArray> mapUnderRoot(QByteArrayView root, QByteArrayView systemPath);

// A real path that already starts with the root (a bundle's folder + its relative executable):
// normalised, and none when it leaves the root. Without a root the path unchanged.
std::optional<QByteArray> keepUnderRoot(QByteArrayView root, QByteArrayView realPath);

} // namespace scan
