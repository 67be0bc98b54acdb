/*
 * Asks a userspace WireGuard device for its state over its unix socket and picks out the newest
 * handshake time. queryLatestHandshake() connects, sends the question and gathers the answer up to
 * its closing blank line; latestHandshake() then checks and reads the whole text without touching
 * a socket. Failures on either side are thrown as std::runtime_error.
 */
#include "wg_uapi.h"

#include "owned_fd.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace WgUapi {

namespace {

// Bounds every connect, send and receive, so a stuck device cannot stall the helper.
constexpr timeval answerTimeout{1, 0};
// 1,048,576 bytes. The size is tested after each chunk is added, so the buffer can pass this by
// less than one chunk before the throw.
constexpr qsizetype answerLimit = 1 << 20;

[[noreturn]] void failWith(const char* what, int error) {
    throw std::runtime_error(std::string(what) + " (errno " + std::to_string(error) + ")");
}

} // namespace

QString socketPath(const QString& interfaceName) {
    return QStringLiteral("/var/run/wireguard/") + interfaceName + QStringLiteral(".sock");
}

// The check for the closing blank line also guarantees that each search for a newline below finds
// one. For two peers with times 1700000000 and 0, followed by errno=0, the result is 1700000000.
qint64 latestHandshake(QByteArrayView answer) {
    if (!answer.endsWith("\n\n")) throw std::runtime_error("incomplete answer from the WireGuard device");
    qint64 latest = 0;
    // Optional so that an answer without an errno line differs from one that says errno=0.
    std::optional<int> error;
    qsizetype start = 0;
    while (start < answer.size()) {
        const qsizetype end = answer.indexOf('\n', start);
        const QByteArrayView line = answer.sliced(start, end - start);
        start = end + 1;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArrayView key = line.first(equals);
        const QByteArrayView value = line.sliced(equals + 1);
        if (key == "last_handshake_time_sec")
            latest = std::max(latest, value.toLongLong());
        else if (key == "errno")
            error = value.toInt();
    }
    if (!error) throw std::runtime_error("incomplete answer from the WireGuard device");
    if (*error != 0) failWith("the WireGuard device refused the question", *error);
    return latest;
}

qint64 queryLatestHandshake(const QString& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socketPath.toLocal8Bit();
    // Using >= keeps one byte for the terminating zero, which the zeroed address supplies: a
    // sun_path of 108 bytes takes a path of up to 107.
    if (path.size() >= qsizetype(sizeof address.sun_path)) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) failWith("cannot open a unix socket", errno);
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &answerTimeout, sizeof answerTimeout) != 0 ||
        ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &answerTimeout, sizeof answerTimeout) != 0)
        failWith("cannot set a socket timeout", errno);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        failWith("cannot reach the WireGuard device", errno);
    constexpr char question[] = "get=1\n\n";
    // sizeof counts the string's terminating zero, so 7 of 8 bytes are sent. MSG_NOSIGNAL turns a
    // closed peer into an error instead of a SIGPIPE that would end the process.
    if (::send(socket.fd(), question, sizeof question - 1, MSG_NOSIGNAL) != ssize_t(sizeof question - 1))
        failWith("cannot ask the WireGuard device", errno);
    QByteArray answer;
    char chunk[4096];
    // A stream may deliver the answer in pieces, so the blank line marks its end rather than the
    // size of one read. If the peer closes early, the partial text goes to latestHandshake(),
    // which throws.
    while (!answer.endsWith("\n\n")) {
        const ssize_t got = ::recv(socket.fd(), chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failWith("no answer from the WireGuard device", errno);
        if (got == 0) break;
        answer.append(chunk, got);
        if (answer.size() > answerLimit)
            throw std::runtime_error("answer from the WireGuard device too long");
    }
    return latestHandshake(answer);
}

} // namespace WgUapi
