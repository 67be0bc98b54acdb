/*
 * Counts password tries in two sliding windows, one per e-mail address and one per client, timed
 * by a monotonic clock. admit() first sweeps stale keys, then records the try under both keys or
 * refuses it. forgive() takes a try back, so it belongs after an admit() that returned true.
 */
#include "sign_in_limiter.h"

namespace devserver {

SignInLimiter::SignInLimiter(int perAddress, int perClient, int windowSeconds)
    : m_perAddress(perAddress)
    , m_perClient(perClient)
    , m_windowMs(qint64(windowSeconds) * 1000) {
    m_clock.start();
}

bool SignInLimiter::full(Tries& tries, const QString& key, int limit, qint64 now) {
    std::deque<qint64>& times = tries[key];
    // A try counts for just under the window: with 60 seconds, one made at 1000 ms is dropped at
    // 61000.
    while (!times.empty() && now - times.front() >= m_windowMs)
        times.pop_front();
    return qsizetype(times.size()) >= limit;
}

// Keys whose tries have all aged out go, so addresses tried once do not pile up.
void SignInLimiter::sweep(qint64 now) {
    if (now - m_lastSweep < m_windowMs) return;
    m_lastSweep = now;
    for (Tries* tries : {&m_byAddress, &m_byClient})
        for (auto it = tries->begin(); it != tries->end();)
            it = it->empty() || now - it->back() >= m_windowMs ? tries->erase(it) : std::next(it);
}

bool SignInLimiter::admit(const QString& email, const QString& client) {
    const qint64 now = m_clock.elapsed();
    sweep(now);
    const QString address = email.trimmed().toLower();
    if (full(m_byAddress, address, m_perAddress, now) || full(m_byClient, client, m_perClient, now))
        return false;
    // Recorded only after both checks pass, so refused tries do not prolong a lockout.
    m_byAddress[address].push_back(now);
    m_byClient[client].push_back(now);
    return true;
}

void SignInLimiter::forgive(const QString& email, const QString& client) {
    for (auto [tries, key] :
         {std::pair{&m_byAddress, email.trimmed().toLower()}, std::pair{&m_byClient, client}}) {
        const auto it = tries->find(key);
        if (it != tries->end() && !it->empty()) it->pop_back();
    }
}

} // namespace devserver
