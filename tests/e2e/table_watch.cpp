/*
 * Follows the output of nft monitor and records the transactions that end without the kill
 * switch's table. The constructor repeats a probe until the monitor reports it, so that changes
 * made after construction are seen. From then on read() tracks the table line by line, and
 * transactions() and gaps() pull in waiting output before they answer.
 */
#include "table_watch.h"

#include "e2e_network.h"

#include <QDeadlineTimer>

#include <stdexcept>

namespace {

const QByteArray added = "add table inet pelmora";
const QByteArray deleted = "delete table inet pelmora";
// A table of its own, made and deleted once, tells when the monitor hears transactions.
const QByteArray probeDeleted = "delete table inet pelmora_watch";

} // namespace

TableWatch::TableWatch(bool present)
    : m_present(present) {
    m_monitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Line-buffered, so each event arrives as it happens.
    m_monitor.start(QStringLiteral("stdbuf"),
                    {QStringLiteral("-oL"), QStringLiteral("nft"), QStringLiteral("monitor")});
    if (!m_monitor.waitForStarted(5000)) throw std::runtime_error("nft monitor did not start");
    const QDeadlineTimer deadline(10000);
    while (!m_listening) {
        if (deadline.hasExpired()) throw std::runtime_error("nft monitor heard no transaction");
        if (runCommand({"nft", "add", "table", "inet", "pelmora_watch"}) != 0 ||
            runCommand({"nft", "delete", "table", "inet", "pelmora_watch"}) != 0)
            throw std::runtime_error("the probe table could not be made");
        if (m_monitor.waitForReadyRead(1000)) read();
    }
}

TableWatch::~TableWatch() {
    m_monitor.kill();
    m_monitor.waitForFinished(3000);
}

void TableWatch::read() {
    m_buffer += m_monitor.readAllStandardOutput();
    qsizetype end;
    // A line cut off mid-read stays in m_buffer until the rest arrives.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end).trimmed();
        m_buffer.remove(0, end + 1);
        if (!m_listening) {
            if (line == probeDeleted) m_probed = true;
            // The generation line after the probe's delete ends the wait and is not itself
            // counted.
            if (m_probed && line.startsWith("# new generation")) m_listening = true;
            continue;
        }
        if (line == added) m_present = true;
        if (line == deleted) m_present = false;
        // The table is judged at the generation line that closes a transaction: a delete and an
        // add before the same line leave no gap, while a delete closed by its own line is a gap
        // even if an add follows.
        if (!line.startsWith("# new generation")) continue;
        ++m_transactions;
        if (!m_present) m_gaps << QString::fromUtf8(line);
    }
}

int TableWatch::transactions() {
    m_monitor.waitForReadyRead(0);
    read();
    return m_transactions;
}

QStringList TableWatch::gaps() {
    transactions();
    return m_gaps;
}
