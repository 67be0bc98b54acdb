#pragma once
// Streamed SHA-256 of a file in constant memory (OpenSSL EVP). Safe on any thread.
#include "platform/pelmora_failure.h"

#include <QString>
#include <string>

namespace scan {

// Its error is "file_unreadable"; the text form is "<path>: <reason>".
class HashException : public PelmoraFailure {
public:
    explicit HashException(const std::string& message)
        : PelmoraFailure(QStringLiteral("file_unreadable"), std::nullopt, QString::fromStdString(message)) {}
};

// The digest as 64 lower-case hexadecimal digits. Opens only regular files (a FIFO or a device
// is refused, never read); throws HashException when the file cannot be read.
QString sha256File(const QString& path);

// The digest of a byte string, same form.
QString sha256Hex(const QByteArray& bytes);

} // namespace scan
