/*
 * Computes SHA-256 through OpenSSL's EVP interface, for files and byte strings. A path is opened,
 * checked to be a regular file and then streamed by sha256Opened(); a caller holding a checked
 * descriptor can enter at that last step. Failures come back as false with a C string, which
 * sha256NativeFileHex() turns into an exception.
 */
#include "scan/file_hasher.h"

#include "hex_digest.h"
#include "scan/long_path.h"
#include "scan/native_path.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace scan {
namespace {

constexpr std::size_t kChunk = 512 * 1024;

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

struct MdCtxHolder {
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx{EVP_MD_CTX_new()};
};

// Stores the pointer, not the text: a reason from strerror() must be used before a later
// strerror() call can overwrite it. The false result lets callers return the call directly.
bool failWith(const char** error, const char* what) {
    if (error) *error = what;
    return false;
}

} // namespace

ScopedFd::~ScopedFd() {
    if (fd >= 0) ::close(fd);
}

int openForHash(const QByteArray& path, bool followLink) {
    return openLongPath(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW));
}

bool sha256Opened(int fd, qint64 size, Digest& digest, const char** error) {
#ifdef POSIX_FADV_SEQUENTIAL
    // A file of up to 524288 bytes fits into one read, so the hint is left out for it.
    if (size > qint64(kChunk)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    // One context and one buffer per thread, reused for every file.
    thread_local MdCtxHolder holder;
    thread_local std::vector<unsigned char> buffer(kChunk);
    EVP_MD_CTX* ctx = holder.ctx.get();
    // Initialising again discards whatever an earlier file left in the context, including one
    // whose reading failed midway.
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1)
        return failWith(error, "digest unavailable");
    // Reads to the end of the file, whatever size says: a file that has grown is hashed with its
    // new bytes.
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost by reading
            // again.
            if (errno == EINTR) continue;
            return failWith(error, std::strerror(errno));
        }
        EVP_DigestUpdate(ctx, buffer.data(), std::size_t(n));
    }
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest.data(), &length);
    return true;
}

bool sha256NativeFile(const QByteArray& path, Digest& digest, const char** error, bool followLink) {
    const ScopedFd file(openForHash(path, followLink));
    if (file.fd < 0) return failWith(error, std::strerror(errno));
    // Asked of the descriptor, not the path, so the file that is checked is the one that is read.
    struct stat info {};
    // The type is checked before any read.
    if (::fstat(file.fd, &info) != 0) return failWith(error, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return failWith(error, "not a regular file");
    return sha256Opened(file.fd, qint64(info.st_size), digest, error);
}

QString sha256NativeFileHex(const QByteArray& path) {
    Digest digest;
    const char* error = "";
    if (!sha256NativeFile(path, digest, &error))
        throw HashException(
            QStringLiteral("%1: %2").arg(displayPath(path), QString::fromUtf8(error)).toStdString());
    return QString::fromLatin1(bytesToHex(digest.data(), digest.size()));
}

QString sha256Hex(const QByteArray& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.constData(), std::size_t(bytes.size()), digest, &size, EVP_sha256(), nullptr);
    return QString::fromLatin1(bytesToHex(digest, size));
}

} // namespace scan
