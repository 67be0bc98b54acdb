/*
 * Deletes a file for good once its path, its type and, if given, its digest pass the checks. Each
 * refusal is thrown as a QuarantineException with its own code.
 */
#include "scan/threat_file.h"

#include "scan/file_hasher.h"
#include "scan/quarantine_exception.h"
#include "scan/quarantine_manifest.h"
#include "scan/quarantine_texts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarantine {

void deleteThreatFile(const QByteArray& path, const QString& sha256) {
    if (!isSafePath(path)) throw QuarantineException("not_absolute", QuarantineTexts::notAbsolute());
    const scan::ScopedFd fd(scan::openForHash(path, false));
    if (fd.fd < 0) {
        if (errno == ENOENT) throw QuarantineException("file_gone", QuarantineTexts::fileGone());
        // ELOOP is how an open that refuses links reports one, so a link counts as not a file.
        if (errno == ELOOP) throw QuarantineException("not_a_file", QuarantineTexts::notAFile());
        throw QuarantineException("quarantine_failed",
                                  QuarantineTexts::failed(QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer concerns the file being hashed.
    if (::fstat(fd.fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw QuarantineException("not_a_file", QuarantineTexts::notAFile());
    if (!sha256.isEmpty()) {
        scan::Digest digest{};
        // The comparison is case-sensitive, so sha256 must be written as bytesToHex writes it. A
        // digest that cannot be computed also counts as changed.
        if (!scan::sha256Opened(fd.fd, info.st_size, digest) ||
            QString::fromLatin1(scan::bytesToHex(digest.data(), digest.size())) != sha256)
            throw QuarantineException("changed_since_scan", QuarantineTexts::changedSinceScan());
    }
    if (::unlink(path.constData()) != 0)
        throw QuarantineException("quarantine_failed",
                                  QuarantineTexts::failed(QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace quarantine
