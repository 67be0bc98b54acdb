#include "scan/data_files.h"

#include "records/format_exception.h"
#include "scan/bloom.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace scan {
namespace {

// An open file of either kind: the application's own resources, or a path on disk.
class Source {
public:
    explicit Source(const QString& path)
        : m_path(path) {
        if (path.startsWith(u':')) { // compiled into the application: always a plain file
            m_resource.setFileName(path);
            if (!m_resource.open(QIODevice::ReadOnly)) cannotOpen(path, "no such resource");
            m_size = m_resource.size();
            return;
        }
        // Non-blocking so that a FIFO cannot hang the open; nothing but a regular file is read.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) cannotOpen(path, std::strerror(errno));
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) cannotOpen(path, std::strerror(errno));
        if (!S_ISREG(info.st_mode)) throw ::FormatException(QStringLiteral("not a regular file"));
        m_size = info.st_size;
    }
    ~Source() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    qint64 size() const { return m_size; }

    // Up to count more bytes; fewer only at the end of the file.
    QByteArray read(qsizetype count) {
        if (m_fd < 0) return m_resource.read(count);
        QByteArray out(count, Qt::Uninitialized);
        qsizetype got = 0;
        while (got < count) {
            const ssize_t n = ::read(m_fd, out.data() + got, std::size_t(count - got));
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                cannotOpen(m_path, std::strerror(errno));
            }
            got += n;
        }
        out.truncate(got);
        return out;
    }

private:
    [[noreturn]] static void cannotOpen(const QString& path, const char* why) {
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(why)).toStdString());
    }

    QString m_path;
    QFile m_resource;
    int m_fd = -1;
    qint64 m_size = 0;
};

} // namespace

QByteArray readFilterFile(const QString& path) {
    Source source(path);
    QByteArray bytes = source.read(Bloom::headerSize);
    const qsizetype needed = Bloom::bitBytesNeeded(bytes);
    bytes += source.read(needed);
    return bytes;
}

QByteArray readIndicatorsFile(const QString& path) {
    Source source(path);
    if (source.size() > maxIndicatorBytes) throw ::FormatException(QStringLiteral("indicators too large"));
    QByteArray bytes = source.read(maxIndicatorBytes + 1); // a file that grew meanwhile
    if (bytes.size() > maxIndicatorBytes) throw ::FormatException(QStringLiteral("indicators too large"));
    return bytes;
}

} // namespace scan
