/*
 * Runs the wg tool as a child process to read an interface's transfer counters and to force new
 * handshakes. Both public calls go through wg(), which runs one command and reduces its outcome to
 * a bool. In renew() the order counts: the peers are first set again from the interface's own
 * configuration, and only then are keepalives switched on, so that the packet they send finds no
 * session.
 */
#include "peer_renewal.h"

#include <QList>
#include <QProcess>

namespace {

constexpr int wgTimeoutMs = 5000;

} // namespace

PeerRenewal::PeerRenewal(QString interfaceName, QString wgPath)
    : m_interfaceName(std::move(interfaceName))
    , m_wg(std::move(wgPath)) {}

// Closing the write channel gives the child its end of input, without which a command reading
// /dev/stdin would wait on. A program that cannot start returns false just as a timeout does. The
// output is filled even when the exit code is not zero, so the result has to be looked at first.
bool PeerRenewal::wg(const QStringList& arguments, QByteArray* output, const QByteArray& input) const {
    QProcess process;
    process.start(m_wg, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(wgTimeoutMs)) {
        process.kill();
        process.waitForFinished(wgTimeoutMs);
        return false;
    }
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::optional<PeerRenewal::Transfer> PeerRenewal::transfer() const {
    QByteArray lines;
    if (!wg({QStringLiteral("show"), m_interfaceName, QStringLiteral("transfer")}, &lines))
        return std::nullopt;
    // One line per peer: its key, the bytes received and sent.
    Transfer total;
    for (const QByteArray& line : lines.split('\n'))
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 3) {
            total.received += fields.at(1).toLongLong();
            total.sent += fields.at(2).toLongLong();
        }
    return total;
}

bool PeerRenewal::renew() const {
    // The configuration holds the private key: it goes back in through a pipe only.
    QByteArray configuration;
    const bool set = wg({QStringLiteral("showconf"), m_interfaceName}, &configuration) &&
                     wg({QStringLiteral("setconf"), m_interfaceName, QStringLiteral("/dev/stdin")}, nullptr,
                        configuration);
    // Comes before the early return, so the buffer is overwritten whether or not setconf worked.
    configuration.fill('\0');
    if (!set) return false;
    QByteArray keepalives;
    if (!wg({QStringLiteral("show"), m_interfaceName, QStringLiteral("persistent-keepalive")}, &keepalives))
        return false;
    // Turning a keepalive on sends one at once; without a session that starts the handshake.
    bool sent = true;
    for (const QByteArray& line : keepalives.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2) continue;
        const QStringList peer{QStringLiteral("set"), m_interfaceName, QStringLiteral("peer"),
                               QString::fromLatin1(fields.at(0))};
        const QString interval = QString::fromLatin1(fields.at(1).trimmed());
        const bool off = interval == QLatin1String("off");
        // A peer at 25 is set to 0 and then 25; one that is off goes 0, 1, 0 and ends as it began.
        // With `sent` last, one peer's failure does not keep the next from being tried.
        sent =
            wg(peer + QStringList{QStringLiteral("persistent-keepalive"), QStringLiteral("0")}) &&
            wg(peer +
               QStringList{QStringLiteral("persistent-keepalive"), off ? QStringLiteral("1") : interval}) &&
            (!off || wg(peer + QStringList{QStringLiteral("persistent-keepalive"), QStringLiteral("0")})) &&
            sent;
    }
    return sent;
}
