/*
 * Builds a folder chain one level at a time, holding a descriptor only for the deepest folder, so
 * each call gets one short name however long the whole path grows. The full path is gathered
 * merely as text for the caller. A failed step closes the open folder, fails the running test and
 * returns an empty path; the levels already made stay on disk for removeDeepTree.
 */
#include "support/deep_tree.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

namespace {

// A short write counts as a failure too.
bool writeAt(int folder, const QByteArray& name, const QByteArray& bytes) {
    const int file = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = file >= 0 && ::write(file, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (file >= 0) ::close(file);
    return written;
}

} // namespace

QByteArray makeDeepFile(const QByteArray& base, int levels, int nameLength, const QByteArray& name,
                        const QByteArray& bytes, bool filePerLevel) {
    int fd = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        QTest::qFail("makeDeepFile: the base folder cannot be opened", __FILE__, __LINE__);
        return {};
    }
    QByteArray path = base;
    for (int level = 0; level < levels; ++level) {
        const QByteArray segment(nameLength, char('a' + level % 26));
        // mkdirat refuses an existing name, so a second chain with the same name length under the
        // same base fails at level 0.
        const bool made = ::mkdirat(fd, segment.constData(), 0755) == 0;
        const int next = made ? ::openat(fd, segment.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        if (next < 0) {
            QTest::qFail("makeDeepFile: a level could not be made", __FILE__, __LINE__);
            return {};
        }
        fd = next;
        path += '/' + segment;
        if (filePerLevel && !writeAt(fd, "level" + QByteArray::number(level) + ".sh",
                                     "echo " + QByteArray::number(level) + "\n")) {
            ::close(fd);
            QTest::qFail("makeDeepFile: a level's file could not be written", __FILE__, __LINE__);
            return {};
        }
    }
    const bool written = writeAt(fd, name, bytes);
    ::close(fd);
    if (!written) {
        QTest::qFail("makeDeepFile: the file could not be written", __FILE__, __LINE__);
        return {};
    }
    // Base /tmp/x with 2 levels, name length 3 and name f gives /tmp/x/aaa/bbb/f.
    return path + '/' + name;
}

void removeDeepTree(const QByteArray& path) {
    // The "--" keeps a path starting with a dash from being read as an option.
    QProcess::execute(QStringLiteral("rm"),
                      {QStringLiteral("-rf"), QStringLiteral("--"), QFile::decodeName(path)});
}

} // namespace test_support
