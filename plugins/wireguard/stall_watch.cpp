#include "stall_watch.h"

namespace {

// Readings with data sent and the silence they must span: with one reading a second, three lost
// answers in a row, which a live exit on a poor link seldom gives.
constexpr int sendingReadings = 3;
constexpr qint64 silenceMs = 3000;
// A keepalive: a WireGuard data message without payload.
constexpr qint64 keepaliveBytes = 32;

} // namespace

bool StallWatch::stalled(qint64 received, qint64 sent, const QDateTime& now) {
    if (received != m_received) {
        m_received = received;
        m_sent = sent;
        m_sendingReadings = 0;
        m_receivedAt = now;
        return false;
    }
    if (sent - m_sent > keepaliveBytes) ++m_sendingReadings;
    m_sent = sent;
    return m_sendingReadings >= sendingReadings && m_receivedAt.msecsTo(now) >= silenceMs;
}
