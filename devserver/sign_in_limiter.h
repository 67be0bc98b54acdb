#pragma once
// Password tries per e-mail address and per client address within a sliding window. Only a try
// that failed counts. Tries being checked hold the allowance that is left, and those beyond it
// wait for their outcome: right passwords give their place back, so they never meet the limit,
// and concurrency never lets more wrong passwords through than the limit allows.
#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QString>
#include <deque>
#include <memory>

namespace devserver {

class SignInLimiter {
    struct Book;

public:
    // One admitted try, settled once with its outcome. Dropped unsettled (its reply never made)
    // it counts as failed: only a right password gives its place back.
    class Try {
    public:
        Try(std::weak_ptr<Book> book, QString address, QString client);
        ~Try();
        Try(const Try&) = delete;
        Try& operator=(const Try&) = delete;
        void succeeded() { settle(false); }
        void failed() { settle(true); }

    private:
        void settle(bool failed);

        std::weak_ptr<Book> m_book;
        QString m_address;
        QString m_client;
        bool m_settled = false;
    };
    // Null when the try is refused.
    using Admission = std::shared_ptr<Try>;

    SignInLimiter(int perAddress, int perClient, int windowSeconds);

    // Resolves at once, or once enough tries in flight have settled, on the thread that settles
    // them. A refused try is not counted.
    QFuture<Admission> admit(const QString& email, const QString& client);

private:
    std::shared_ptr<Book> m_book;
};

} // namespace devserver
