#pragma once
// Password tries per e-mail address and per client address within a sliding window.
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <deque>

namespace devserver {

class SignInLimiter {
public:
    SignInLimiter(int perAddress, int perClient, int windowSeconds);

    // Counts a try against both; false (and nothing counted) when either is at its limit.
    bool admit(const QString& email, const QString& client);
    // A right password gives its try back, so only wrong ones use up the allowance.
    void forgive(const QString& email, const QString& client);

private:
    using Tries = QHash<QString, std::deque<qint64>>; // start times, oldest first
    bool full(Tries& tries, const QString& key, int limit, qint64 now);
    void sweep(qint64 now);

    int m_perAddress;
    int m_perClient;
    qint64 m_windowMs;
    QElapsedTimer m_clock;
    qint64 m_lastSweep = 0;
    Tries m_byAddress;
    Tries m_byClient;
};

} // namespace devserver
