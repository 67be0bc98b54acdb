#pragma once
// Streamed SHA-256 of a file in constant memory (OpenSSL EVP). Safe on any thread.
#include "hex_digest.h"
#include "platform/pelmora_failure.h"

#include <QByteArray>
#include <QString>
#include <string>

namespace scan {

// Its error is "file_unreadable"; the text form is "<path>: <reason>".
class HashException : public PelmoraFailure {
public:
    explicit HashException(const std::string& message)
        : PelmoraFailure(QStringLiteral("file_unreadable"), std::nullopt, QString::fromStdString(message)) {}
};

// The digest of the file at a path (the system's bytes), into digest; false (with the reason in error, when
// given) when the file cannot be read. No allocation per file: the device scan calls it per file.
// followLink false: a symbolic link in the last segment is refused, not followed.
bool sha256NativeFile(const QByteArray& path, Digest& digest, const char** error = nullptr,
                      bool followLink = true);

// A descriptor that closes itself.
struct ScopedFd {
    int fd = -1;
    explicit ScopedFd(int descriptor)
        : fd(descriptor) {}
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    ~ScopedFd();
};

// Opens a file for hashing, at a path of any length: never blocking (a FIFO cannot hang), never as
// a controlling terminal; followLink false refuses a symbolic link in the last segment. -1 with
// errno set on failure.
int openForHash(const QByteArray& path, bool followLink);

// Streams an opened regular file of about size bytes (a read-ahead hint) through SHA-256 into
// digest; false (with the reason in error, when given) when reading fails.
bool sha256Opened(int fd, qint64 size, Digest& digest, const char** error = nullptr);

// The digest as 64 lower-case hexadecimal digits. Opens only regular files (a FIFO or a device
// is refused, never read); throws HashException when the file cannot be read.
QString sha256NativeFileHex(const QByteArray& path);

// The digest of a byte string, same form.
QString sha256Hex(const QByteArray& bytes);

} // namespace scan
