#pragma once
// Opening and inspecting a path of any length. The system refuses a path of PATH_MAX bytes or more
// in one call (ENAMETOOLONG), though a tree may be far deeper than that: such a path is resolved
// in pieces, each opened below the folder descriptor the one before it gave, which resolves the
// same entries a single call would. Shorter paths take the single call.
#include <QByteArray>
#include <sys/stat.h>

namespace scan {

// open(2) of path with flags; -1 with errno set.
int openLongPath(const QByteArray& path, int flags);
// stat(2), or lstat(2) when followLink is false; false with errno set.
bool statLongPath(const QByteArray& path, struct stat& info, bool followLink);

} // namespace scan
