#pragma once
// The next emission of a signal, awaited:
//
//   NextSignal changed(object, &Object::changed);
//   co_await changed;
//
// Sent several times before the waiter runs, it resumes the waiter once. (QCoro's own signal
// awaiter posts one resumption per emission; the later ones resume a frame that may be gone by
// then.) The waiter is resumed from the event loop, never inside the emission, and a waiter
// destroyed while suspended is never resumed. A wait may have a time limit; co_await answers
// whether the signal came. Declare it as a variable: GCC 12 copies and
// destroys a temporary of a co_await expression twice; the awaiter itself holds only a pointer.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <utility>

template <typename Object, typename Signal> class NextSignal {
public:
    // timeout: how long one wait lasts at most; negative for no limit.
    NextSignal(Object* object, Signal signal,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
        : m_object(object)
        , m_signal(signal)
        , m_timeout(timeout) {}
    NextSignal(const NextSignal&) = delete;
    NextSignal& operator=(const NextSignal&) = delete;
    ~NextSignal() { delete std::exchange(m_context, nullptr); }

    struct Awaiter {
        NextSignal* next;
        bool await_ready() const noexcept { return next->m_object.isNull(); }
        void await_suspend(std::coroutine_handle<> waiter) { next->listen(waiter); }
        // Whether the signal came (not the time limit, nor the emitter's end).
        bool await_resume() const noexcept { return std::exchange(next->m_fired, false); }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

private:
    void listen(std::coroutine_handle<> waiter) {
        delete std::exchange(m_context, new QObject);
        QObject* context = m_context;
        // Events posted to the context go with it, so a waiter that is gone is not resumed.
        auto connection = std::make_shared<QMetaObject::Connection>();
        m_fired = false;
        *connection = QObject::connect(
            m_object.data(), m_signal, context,
            [this, context, connection, waiter](auto&&...) {
                if (!QObject::disconnect(*connection)) return;
                m_fired = true;
                QMetaObject::invokeMethod(
                    context, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        // An emitter destroyed meanwhile sends nothing more: the waiter goes on.
        QObject::connect(m_object.data(), &QObject::destroyed, context, [context, connection, waiter] {
            if (!QObject::disconnect(*connection)) return;
            QMetaObject::invokeMethod(
                context, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        });
        if (m_timeout.count() < 0) return;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, context, [context, connection, waiter] {
            if (!QObject::disconnect(*connection)) return;
            QMetaObject::invokeMethod(
                context, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        });
        timer->start(m_timeout);
    }

    QPointer<Object> m_object;
    Signal m_signal;
    std::chrono::milliseconds m_timeout;
    QObject* m_context = nullptr;
    bool m_fired = false;
};
