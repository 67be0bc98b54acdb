#include "scan/long_path.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace scan {
namespace {

#ifdef O_PATH
constexpr int kPassFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kPassFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Pieces well below PATH_MAX, cut after a "/".
constexpr qsizetype kPiece = PATH_MAX / 2;

// The folder holding the last piece of a long path, and where that piece starts; fd -1 (errno
// set) when a folder on the way cannot be opened. Owns the descriptor.
class LongParent {
public:
    explicit LongParent(const QByteArray& path)
        : m_path(path) {
        int at = AT_FDCWD;
        qsizetype start = 0;
        while (m_path.size() - start >= kPiece) {
            qsizetype cut = m_path.lastIndexOf('/', start + kPiece - 1);
            if (cut <= start) cut = m_path.indexOf('/', start + 1); // a name this long fails below
            if (cut < 0) break;
            m_path[cut] = 0;
            const int next = ::openat(at, m_path.constData() + start, kPassFlags);
            const int error = errno;
            if (at != AT_FDCWD) ::close(at);
            if (next < 0) {
                errno = error;
                m_fd = -1;
                return;
            }
            at = next;
            start = cut + 1;
            // Only the first piece may start at the root.
            while (start < m_path.size() && m_path[start] == '/')
                ++start;
        }
        m_fd = at;
        m_name = m_path.constData() + start;
    }
    ~LongParent() {
        if (m_fd >= 0) ::close(m_fd);
    }
    LongParent(const LongParent&) = delete;
    LongParent& operator=(const LongParent&) = delete;

    bool ok() const { return m_fd >= 0 || m_fd == AT_FDCWD; }
    int fd() const { return m_fd; }
    const char* name() const { return m_name; }

private:
    QByteArray m_path;
    int m_fd = -1;
    const char* m_name = "";
};

bool isLong(const QByteArray& path) {
    return path.size() >= PATH_MAX;
}

} // namespace

int openLongPath(const QByteArray& path, int flags) {
    if (!isLong(path)) return ::open(path.constData(), flags);
    const LongParent parent(path);
    return parent.ok() ? ::openat(parent.fd(), parent.name(), flags) : -1;
}

bool statLongPath(const QByteArray& path, struct stat& info, bool followLink) {
    const int flags = followLink ? 0 : AT_SYMLINK_NOFOLLOW;
    if (!isLong(path)) return ::fstatat(AT_FDCWD, path.constData(), &info, flags) == 0;
    const LongParent parent(path);
    return parent.ok() && ::fstatat(parent.fd(), parent.name(), &info, flags) == 0;
}

} // namespace scan
