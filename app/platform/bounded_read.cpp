#include "platform/bounded_read.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

InputRefused InputRefused::tooLarge(qint64 limit) {
    return InputRefused(QStringLiteral("input too large"),
                        QStringLiteral("input too large: more than %1 bytes").arg(limit));
}

InputRefused InputRefused::notAFile(const QString& name) {
    return InputRefused(QStringLiteral("not a regular file"), QStringLiteral("not a regular file: ") + name);
}

QByteArray BoundedRead::all(int fd) const {
    return read(fd, 0);
}

QByteArray BoundedRead::read(int fd, qint64 expected) const {
    QByteArray bytes;
    // A file's own size saves the copies of growing: its end is still what the reads find.
    if (expected > 0) bytes.reserve(qsizetype(std::min(expected, m_limit) + 1));
    for (;;) {
        // One byte past the limit is asked for, so that an input of exactly the limit is taken.
        const qint64 room = m_limit + 1 - bytes.size();
        const qsizetype want = qsizetype(std::min(room, blockSize));
        const qsizetype at = bytes.size();
        bytes.resize(at + want);
        const ssize_t n = ::read(fd, bytes.data() + at, size_t(want));
        bytes.resize(at + std::max<qsizetype>(n, 0));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "read");
        }
        if (n == 0) return bytes;
        if (bytes.size() > m_limit) throw InputRefused::tooLarge(m_limit);
    }
}

QByteArray BoundedRead::file(const QByteArray& path) const {
    // Never blocking, so that a FIFO is refused instead of waiting for a writer.
    const Descriptor file{::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) throw std::system_error(errno, std::generic_category(), path.toStdString());
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw std::system_error(errno, std::generic_category(), path.toStdString());
    if (!S_ISREG(info.st_mode)) throw InputRefused::notAFile(QFile::decodeName(path));
    if (info.st_size > m_limit) throw InputRefused::tooLarge(m_limit);
    return read(file.fd, qint64(info.st_size));
}
