#pragma once

#include <QDateTime>

// Whether a tunnel sends without hearing back, as to an exit that restarted without its sessions,
// judged from the interface's transfer counters read once a poll. A lost answer or two on a poor
// link is not that: it takes data sent in several readings since the last one that found
// anything received, and a silence of some seconds. Keepalives, which the exit does not answer,
// count as no data.
class StallWatch {
public:
    // The next reading starts afresh: what was sent before it is not waited for.
    void reset() { m_received = -1; }
    // One reading of the counters (bytes received and sent, all peers); true while stalled.
    bool stalled(qint64 received, qint64 sent, const QDateTime& now);

private:
    qint64 m_received = -1;
    qint64 m_sent = 0;
    int m_sendingReadings = 0;
    QDateTime m_receivedAt;
};
