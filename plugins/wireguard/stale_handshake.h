#pragma once

#include <QDateTime>

#include <chrono>

// Whether an old handshake means the exit is gone. WireGuard makes a handshake only when it sends,
// so a tunnel nobody uses keeps its last one for as long as it stays idle: its age alone tells
// nothing. Once it is older than the limit the service probes (the sessions renewed, which makes
// WireGuard start a handshake at once), and only a probe the exit leaves unanswered is a drop.
// Traffic needs no rule of its own: sending without an answer renews the sessions too, and that
// renewal is the probe.
namespace StaleHandshake {

enum class Verdict { Connected, Probe, Dropped };

// handshake: the last one the exit answered, in seconds since the epoch (0: none). probedAt: the
// newest renewal the exit has not answered yet; invalid when there is none.
Verdict verdict(qint64 handshake, std::chrono::seconds limit, const QDateTime& probedAt,
                const QDateTime& now);

// How long a probe waits for its answer: WireGuard sends an unanswered handshake again after 5 s,
// so one lost message on a poor link does not read as a drop.
constexpr qint64 probeAnswerMs = 7000;

} // namespace StaleHandshake
