#pragma once
// Reads a local input (standard input, a file named by the user) to its end without trusting its
// size: in blocks, never more than a limit, so /dev/zero or an endless pipe cannot fill memory.
#include "platform/pelmora_failure.h"

#include <QByteArray>
#include <QString>

// Error "input too large" (text form "input too large: more than N bytes") or "not a regular file"
// ("not a regular file: NAME"), the words the malware filter's own file checks use.
class InputRefused : public PelmoraFailure {
public:
    static InputRefused tooLarge(qint64 limit);
    static InputRefused notAFile(const QString& name);

private:
    InputRefused(QString error, const QString& textForm)
        : PelmoraFailure(std::move(error), std::nullopt, textForm) {}
};

class BoundedRead {
public:
    static constexpr qint64 blockSize = 64 * 1024;

    explicit BoundedRead(qint64 limit)
        : m_limit(limit) {}
    qint64 limit() const { return m_limit; }

    // The rest of fd. InputRefused when more than limit bytes come; std::system_error when
    // reading fails.
    QByteArray all(int fd) const;
    // A file by its name: only a regular file, and never more than limit bytes of it (a file that
    // grows while it is read is refused too). std::system_error when it cannot be opened or read.
    QByteArray file(const QByteArray& path) const;

private:
    QByteArray read(int fd, qint64 expected) const;

    qint64 m_limit;
};
