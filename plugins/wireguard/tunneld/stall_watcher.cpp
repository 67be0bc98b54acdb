#include "stall_watcher.h"

#include "tunnel_log.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace std::chrono_literals;

constexpr auto checkInterval = 1000ms;
// Sent without an answer for this long counts as a stall; renewed at most this often.
constexpr qint64 stallMs = 3000;
constexpr qint64 renewGapMs = 10000;
// More than a keepalive or two (32 bytes each), which the exit does not answer.
constexpr qint64 unansweredBytes = 96;
constexpr int wgTimeoutMs = 5000;

} // namespace

StallWatcher::StallWatcher(QString interfaceName, std::function<bool()> active, QObject* parent)
    : QObject(parent)
    , m_interfaceName(std::move(interfaceName))
    , m_active(std::move(active))
    , m_wg(QStandardPaths::findExecutable(QStringLiteral("wg"), {"/usr/local/sbin", "/usr/local/bin",
                                                                 "/usr/sbin", "/usr/bin", "/sbin", "/bin"})) {
    connect(&m_timer, &QTimer::timeout, this, &StallWatcher::check);
    if (!m_wg.isEmpty()) m_timer.start(checkInterval);
}

bool StallWatcher::wg(const QStringList& arguments, QByteArray* output, const QByteArray& input) const {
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

void StallWatcher::check() {
    QByteArray transfer;
    if (!m_active() ||
        !wg({QStringLiteral("show"), m_interfaceName, QStringLiteral("transfer")}, &transfer)) {
        m_received = -1;
        return;
    }
    // One line per peer: key, received and sent bytes; the sums are what matters.
    qint64 received = 0;
    qint64 sent = 0;
    for (const QByteArray& line : transfer.split('\n'))
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 3) {
            received += fields.at(1).toLongLong();
            sent += fields.at(2).toLongLong();
        }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (received != m_received) {
        m_received = received;
        m_sentAtReceive = sent;
        m_receivedAt = now;
        return;
    }
    const bool stalled = sent - m_sentAtReceive > unansweredBytes && m_receivedAt.msecsTo(now) >= stallMs;
    if (stalled && (!m_renewedAt.isValid() || m_renewedAt.msecsTo(now) >= renewGapMs)) {
        m_renewedAt = now;
        renewSessions();
    }
}

void StallWatcher::renewSessions() {
    // The interface's own configuration (keys included) goes back in through a pipe only.
    QByteArray configuration;
    if (wg({QStringLiteral("showconf"), m_interfaceName}, &configuration) &&
        wg({QStringLiteral("setconf"), m_interfaceName, QStringLiteral("/dev/stdin")}, nullptr,
           configuration))
        qCInfo(lcTunnel).noquote() << "sent without an answer: the sessions renewed for a new handshake";
    else
        qCWarning(lcTunnel).noquote() << "sent without an answer, but the sessions could not be renewed";
    configuration.fill('\0');
}
