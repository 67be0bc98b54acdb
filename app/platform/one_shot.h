#pragma once
// A value that arrives once, and the one coroutine that waits for it:
//
//   auto reply = OneShot<QByteArray>::create();
//   messenger->send(channel, message, reply->deliverer());
//   const QByteArray bytes = co_await *reply;
//
// The waiter is resumed from the event loop, never from inside whoever delivers, so the deliverer
// finishes its own work first. Deliverer and waiter share ownership, so a value that never comes
// leaks nothing, and one that comes after the waiter is gone resumes nothing. The awaiter holds
// only a pointer and its destructor may run twice: GCC 12 destroys a temporary awaiter of a
// co_await expression twice.
#include <QTimer>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

template <typename T> class OneShot : public std::enable_shared_from_this<OneShot<T>> {
    struct Token {};

public:
    explicit OneShot(Token) {}
    static std::shared_ptr<OneShot> create() { return std::make_shared<OneShot>(Token{}); }

    bool delivered() const { return m_value.has_value(); }

    // Only the first value counts.
    void deliver(T value) {
        if (m_value) return;
        m_value = std::move(value);
        if (!m_waiter) return;
        QTimer::singleShot(0, [weak = this->weak_from_this()] {
            if (const auto self = weak.lock(); self && self->m_waiter)
                std::exchange(self->m_waiter, {}).resume();
        });
    }

    // A callable for callbacks and signal connections; it keeps this alive while it exists.
    std::function<void(T)> deliverer() {
        return [self = this->shared_from_this()](T value) { self->deliver(std::move(value)); };
    }

    struct Awaiter {
        OneShot* shot;
        bool await_ready() const noexcept { return shot->delivered(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { shot->m_waiter = handle; }
        T await_resume() { return std::move(*shot->m_value); }
        // A waiter destroyed while suspended is never resumed.
        ~Awaiter() { shot->m_waiter = {}; }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

private:
    std::optional<T> m_value;
    std::coroutine_handle<> m_waiter;
};
