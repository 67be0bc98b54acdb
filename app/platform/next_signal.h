#pragma once
// The next emission of a signal, awaited:
//
//   NextSignal changed(object, &Object::changed);
//   co_await changed;
//
// Sent several times before the waiter runs, it resumes the waiter once. (QCoro's own signal
// awaiter posts one resumption per emission; the later ones resume a frame that may be gone by
// then.) The waiter is resumed from the event loop, never inside the emission, and a waiter
// destroyed while suspended is never resumed. Declare it as a variable: GCC 12 copies and
// destroys a temporary of a co_await expression twice; the awaiter itself holds only a pointer.
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <utility>

template <typename Object, typename Signal> class NextSignal {
public:
    NextSignal(Object* object, Signal signal)
        : m_object(object)
        , m_signal(signal) {}
    NextSignal(const NextSignal&) = delete;
    NextSignal& operator=(const NextSignal&) = delete;
    ~NextSignal() { delete std::exchange(m_context, nullptr); }

    struct Awaiter {
        NextSignal* next;
        bool await_ready() const noexcept { return next->m_object.isNull(); }
        void await_suspend(std::coroutine_handle<> waiter) { next->listen(waiter); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{this}; }

private:
    void listen(std::coroutine_handle<> waiter) {
        delete std::exchange(m_context, new QObject);
        QObject* context = m_context;
        // Events posted to the context go with it, so a waiter that is gone is not resumed.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(
            m_object.data(), m_signal, context,
            [context, connection, waiter](auto&&...) {
                if (!QObject::disconnect(*connection)) return;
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
    }

    QPointer<Object> m_object;
    Signal m_signal;
    QObject* m_context = nullptr;
};
