/*
 * Starts a program outside the VPN by forking first and asking the service second. The forked
 * child blocks on a pipe while its pidfd travels over the system bus, and the service's reply
 * decides which byte the parent writes: 1 lets the child exec, 0 makes it exit. Each path after a
 * successful fork must therefore release the child exactly once. Listing the group is a separate
 * call that shares the message builder and the translation of bus errors into PlatformException.
 */
#include "excluded_client.h"

#include "dbus_reply.h"
#include "excluded_bus.h"
#include "platform/platform_exception.h"
#include "tunnel_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantMap>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A move may wait for an authentication dialog.
constexpr int callTimeoutMs = 5 * 60 * 1000;

QDBusMessage methodCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QString::fromLatin1(TunnelBus::serviceName), QString::fromLatin1(ExcludedBus::objectPath),
        QString::fromLatin1(ExcludedBus::interfaceName), QString::fromLatin1(method));
}

// The service's own errors become its codes by cutting the prefix off the error name; any other
// bus error, such as a timeout, is reported as service_unavailable.
PlatformException failureOf(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    if (name == QLatin1String(TunnelBus::notAllowedError))
        return PlatformException(QString::fromLatin1(TunnelBus::notAllowedCode), reply.errorMessage());
    if (name.startsWith(QLatin1String(TunnelBus::errorPrefix)))
        return PlatformException(name.mid(qsizetype(qstrlen(TunnelBus::errorPrefix))), reply.errorMessage());
    return PlatformException(QStringLiteral("service_unavailable"),
                             QStringLiteral("The tunnel service does not answer: ") + reply.errorMessage());
}

// The child waits for one byte: 1 runs the program, anything else (or the pipe closing) ends it
// unrun. Only async-signal-safe calls between fork and exec (the program was looked up before).
[[noreturn]] void heldChild(int go, const char* program, char* const* argv) {
    char answer = 0;
    ssize_t got = 0;
    // A signal may interrupt the wait; without the retry it would be taken for a refusal.
    do {
        got = ::read(go, &answer, 1);
    } while (got < 0 && errno == EINTR);
    // A read of 0 bytes means the parent closed the pipe or died before answering.
    if (got != 1 || answer != 1) ::_exit(126);
    ::execv(program, argv);
    const char prefix[] = "pelmora-cli: cannot run ";
    (void)!::write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!::write(STDERR_FILENO, program, std::strlen(program));
    (void)!::write(STDERR_FILENO, "\n", 1);
    ::_exit(126);
}

// Answers the held child and closes the pipe's write end. A refused child exits at once, so it is
// reaped here; a child that runs is left for the caller to reap.
void release(int go, pid_t pid, bool run) {
    const char answer = run ? 1 : 0;
    (void)!::write(go, &answer, 1);
    ::close(go);
    if (!run) ::waitpid(pid, nullptr, 0);
}

} // namespace

namespace ExcludedClient {

QCoro::Task<pid_t> start(QList<QByteArray> command) {
    if (command.isEmpty())
        throw PlatformException(QStringLiteral("usage"), QStringLiteral("no program given"));
    const QString name = QFile::decodeName(command.first());
    // A name with a slash is taken as a path, as a shell does, and is not looked up in PATH.
    const QString found = name.contains(QLatin1Char('/')) ? name : QStandardPaths::findExecutable(name);
    if (found.isEmpty() || !QFileInfo(found).isExecutable())
        throw PlatformException(QStringLiteral("not_found"), QStringLiteral("%1: no such program").arg(name));
    QByteArray program = QFile::encodeName(found);
    std::vector<char*> argv;
    // The pointers lead into the strings of command, which this coroutine owns, so it must not
    // change before the fork. argv[0] stays as typed, while the looked-up path goes to execv
    // separately.
    for (QByteArray& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipe[2];
    // Close-on-exec keeps the pipe's read end out of the program once it runs.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        throw PlatformException(QStringLiteral("error"), QString::fromUtf8(std::strerror(errno)));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        throw PlatformException(QStringLiteral("error"), QString::fromUtf8(std::strerror(errno)));
    }
    // The child drops its copy of the write end; otherwise its read would never see the pipe close
    // if the parent died.
    if (pid == 0) {
        ::close(pipe[1]);
        heldChild(pipe[0], program.constData(), argv.data());
    }
    ::close(pipe[0]);
    // Our own unreaped child: its pid stays its own until we wait for it.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        release(pipe[1], pid, false);
        throw PlatformException(QStringLiteral("error"), QString::fromUtf8(std::strerror(errno)));
    }
    QDBusMessage call = methodCall(ExcludedBus::excludeMethod);
    // QDBusUnixFileDescriptor duplicates the descriptor, so ours can be closed before the call is
    // sent.
    call << QVariant::fromValue(QDBusUnixFileDescriptor(pidfd));
    ::close(pidfd);
    const QDBusPendingCall pending = QDBusConnection::systemBus().asyncCall(call, callTimeoutMs);
    const QDBusMessage reply = co_await dbusReplyOf(pending);
    const bool moved = reply.type() == QDBusMessage::ReplyMessage;
    // The child is released before any throw, so a refused call leaves neither a waiting process
    // nor a zombie.
    release(pipe[1], pid, moved);
    if (!moved) throw failureOf(reply);
    co_return pid;
}

QCoro::Task<QList<Member>> list() {
    const QDBusPendingCall pending =
        QDBusConnection::systemBus().asyncCall(methodCall(ExcludedBus::listMethod), callTimeoutMs);
    const QDBusMessage reply = co_await dbusReplyOf(pending);
    if (reply.type() != QDBusMessage::ReplyMessage) throw failureOf(reply);
    QList<Member> members;
    const QDBusArgument entries = reply.arguments().value(0).value<QDBusArgument>();
    entries.beginArray();
    while (!entries.atEnd()) {
        QVariantMap entry;
        entries >> entry;
        // An entry lacking a key still appears, with pid 0 or an empty command.
        members.append({entry.value(QStringLiteral("pid")).toLongLong(),
                        entry.value(QStringLiteral("command")).toString()});
    }
    entries.endArray();
    co_return members;
}

} // namespace ExcludedClient
