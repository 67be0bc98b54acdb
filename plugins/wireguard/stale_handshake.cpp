/*
 * Judges the handshake's age first and the probe second, so a handshake within the limit means
 * connected even while a probe is waiting.
 */
#include "stale_handshake.h"

namespace StaleHandshake {

Verdict verdict(qint64 handshake, std::chrono::seconds limit, const QDateTime& probedAt,
                const QDateTime& now) {
    if (handshake > 0 && now.toSecsSinceEpoch() - handshake <= qint64(limit.count()))
        return Verdict::Connected;
    if (!probedAt.isValid()) return Verdict::Probe;
    return probedAt.msecsTo(now) >= probeAnswerMs ? Verdict::Dropped : Verdict::Connected;
}

} // namespace StaleHandshake
