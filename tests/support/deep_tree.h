#pragma once
// Folder chains deeper than the system's PATH_MAX, which no single path call reaches: made with
// descriptors, one level below the last, and removed by rm, which walks them the same way.
#include <QByteArray>

namespace test_support {

// Makes levels nested folders below base (an existing folder), the name of level i nameLength
// times the letter 'a' + i % 26, and the file name holding bytes at the bottom; with filePerLevel
// also a file "level<i>.sh" in each of them (a distinct line of shell). Returns the bottom file's
// path, or an empty one (with a test failure) when a step fails.
QByteArray makeDeepFile(const QByteArray& base, int levels, int nameLength, const QByteArray& name,
                        const QByteArray& bytes, bool filePerLevel = false);

// Removes a tree of any depth; QTemporaryDir cannot, by paths.
void removeDeepTree(const QByteArray& path);

} // namespace test_support
