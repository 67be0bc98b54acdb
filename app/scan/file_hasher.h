#pragma once
// Streamed SHA-256 of a file in constant memory (OpenSSL EVP). Safe on any thread.
#include <QString>
#include <stdexcept>

namespace scan {

class HashException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The digest as 64 lower-case hexadecimal digits. Opens only regular files (a FIFO or a device
// is refused, never read); throws HashException when the file cannot be read.
QString sha256File(const QString& path);

// The digest of a byte string, same form.
QString sha256Hex(const QByteArray& bytes);

} // namespace scan
