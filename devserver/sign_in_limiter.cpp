/*
 * Limits password tries by counting recent failures per e-mail address and per client. A try
 * enters through admit(), which answers at once with a Try or null, or queues a promise. An
 * admitted Try holds a place under both names until it settles; settling frees the place, records
 * a failure if there was one, and decides the queue again. Tries refer to the shared Book weakly,
 * so one that outlives the limiter settles without effect. The Book has no lock, so admissions and
 * settlements must not run concurrently.
 */
#include "sign_in_limiter.h"

#include <algorithm>
#include <vector>

namespace devserver {

// Must be owned by a shared_ptr, as start() calls weak_from_this().
struct SignInLimiter::Book : std::enable_shared_from_this<Book> {
    struct Key {
        std::deque<qint64> failures; // oldest first
        int checking = 0;
    };
    using Keys = QHash<QString, Key>;
    enum class Decision { Check, Wait, Refuse };
    struct Waiting {
        QString address;
        QString client;
        QPromise<Admission> promise;
    };

    int perAddress;
    int perClient;
    qint64 windowMs;
    QElapsedTimer clock;
    qint64 lastSweep = 0;
    Keys byAddress;
    Keys byClient;
    std::deque<Waiting> waiting;

    // Makes the entry if it is new and drops failures that have left the window: with windowMs
    // 60000, one at 1000 no longer counts at 61000.
    Key& key(Keys& keys, const QString& name, qint64 now) {
        Key& entry = keys[name];
        while (!entry.failures.empty() && now - entry.failures.front() >= windowMs)
            entry.failures.pop_front();
        return entry;
    }

    Decision decide(const QString& address, const QString& client, qint64 now) {
        const Key& a = key(byAddress, address, now);
        const Key& c = key(byClient, client, now);
        // With perAddress 5, five failures refuse. Three failures and two checks wait, since those
        // checks may still give their places back.
        if (qsizetype(a.failures.size()) >= perAddress || qsizetype(c.failures.size()) >= perClient)
            return Decision::Refuse;
        if (qsizetype(a.failures.size()) + a.checking >= perAddress ||
            qsizetype(c.failures.size()) + c.checking >= perClient)
            return Decision::Wait;
        return Decision::Check;
    }

    Admission start(const QString& address, const QString& client) {
        ++byAddress[address].checking;
        ++byClient[client].checking;
        return std::make_shared<Try>(weak_from_this(), address, client);
    }

    // Keys with no recent failure and nothing in flight go, so addresses tried once do not pile up.
    void sweep(qint64 now) {
        // Runs at most once per window. Failures are stored in time order, so when the last one is
        // too old the whole list is.
        if (now - lastSweep < windowMs) return;
        lastSweep = now;
        for (Keys* keys : {&byAddress, &byClient})
            for (auto it = keys->begin(); it != keys->end();)
                it = it->checking == 0 && (it->failures.empty() || now - it->failures.back() >= windowMs)
                         ? keys->erase(it)
                         : std::next(it);
    }

    void settle(const QString& address, const QString& client, bool failed) {
        const qint64 now = clock.elapsed();
        for (auto [keys, name] : {std::pair{&byAddress, address}, std::pair{&byClient, client}}) {
            Key& entry = (*keys)[name];
            entry.checking = std::max(0, entry.checking - 1);
            if (failed) entry.failures.push_back(now);
        }
        // Oldest first: each waiting try takes the place it can. The answers go out after the
        // queue is done with, as a continuation may settle another try at once.
        std::vector<std::pair<QPromise<Admission>, Admission>> answers;
        // A blocked try does not hold up later ones under other names. start() takes the place at
        // once, so the next decide() in this loop already counts it.
        for (auto it = waiting.begin(); it != waiting.end();) {
            const Decision decision = decide(it->address, it->client, now);
            if (decision == Decision::Wait) {
                ++it;
                continue;
            }
            answers.emplace_back(std::move(it->promise),
                                 decision == Decision::Check ? start(it->address, it->client) : nullptr);
            it = waiting.erase(it);
        }
        for (auto& [promise, admission] : answers) {
            promise.addResult(std::move(admission));
            promise.finish();
        }
    }
};

SignInLimiter::Try::Try(std::weak_ptr<Book> book, QString address, QString client)
    : m_book(std::move(book))
    , m_address(std::move(address))
    , m_client(std::move(client)) {}

SignInLimiter::Try::~Try() {
    settle(true);
}

void SignInLimiter::Try::settle(bool failed) {
    // The first outcome stands, so the destructor's settle(true) does nothing after succeeded() or
    // failed().
    if (m_settled) return;
    m_settled = true;
    if (const auto book = m_book.lock()) book->settle(m_address, m_client, failed);
}

SignInLimiter::SignInLimiter(int perAddress, int perClient, int windowSeconds)
    : m_book(std::make_shared<Book>()) {
    m_book->perAddress = perAddress;
    m_book->perClient = perClient;
    m_book->windowMs = qint64(windowSeconds) * 1000;
    m_book->clock.start();
}

QFuture<SignInLimiter::Admission> SignInLimiter::admit(const QString& email, const QString& client) {
    Book& book = *m_book;
    const qint64 now = book.clock.elapsed();
    book.sweep(now);
    const QString address = email.trimmed().toLower();
    switch (book.decide(address, client, now)) {
    case Book::Decision::Check:
        return QtFuture::makeReadyFuture(book.start(address, client));
    case Book::Decision::Refuse:
        return QtFuture::makeReadyFuture(Admission());
    case Book::Decision::Wait:
        break;
    }
    // Waiting implies a check in flight under one of the two names, and its settlement goes
    // through the queue again.
    book.waiting.push_back({address, client, QPromise<Admission>()});
    QPromise<Admission>& promise = book.waiting.back().promise;
    promise.start();
    return promise.future();
}

} // namespace devserver
