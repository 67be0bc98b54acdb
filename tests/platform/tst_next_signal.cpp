// Waiting for the next emission of a signal: emitted often before the waiter runs, it resumes the
// waiter once; a waiter gone meanwhile is never resumed; an emitter gone lets the waiter go on.
#include "platform/next_signal.h"

#include <QCoroTask>
#include <QTest>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace {

class Emitter : public QObject {
    Q_OBJECT
signals:
    void pinged(int value);
};

// Waits for as many emissions as asked, counting each resumption.
QCoro::Task<> waitFor(Emitter* emitter, int times, std::shared_ptr<int> resumed) {
    for (int i = 0; i < times; ++i) {
        NextSignal pinged(emitter, &Emitter::pinged);
        co_await pinged;
        ++*resumed;
    }
}

// A coroutine whose frame the test destroys while it waits.
struct Frame {
    struct promise_type {
        Frame get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Frame waitOnce(Emitter* emitter, bool* resumed) {
    NextSignal pinged(emitter, &Emitter::pinged);
    co_await pinged;
    *resumed = true;
}

QCoro::Task<> waitWithLimit(Emitter* emitter, std::chrono::milliseconds limit,
                            std::shared_ptr<std::optional<bool>> came) {
    NextSignal pinged(emitter, &Emitter::pinged, limit);
    *came = co_await pinged;
}

} // namespace

class TestNextSignal : public QObject {
    Q_OBJECT
private slots:
    void resumesOncePerWait_data() {
        QTest::addColumn<int>("emissions");
        QTest::addColumn<int>("waits");
        QTest::addColumn<int>("resumed");
        QTest::newRow("one emission, one wait") << 1 << 1 << 1;
        QTest::newRow("three emissions at once, one wait") << 3 << 1 << 1;
        QTest::newRow("three emissions at once, two waits") << 3 << 2 << 1;
    }

    void resumesOncePerWait() {
        QFETCH(int, emissions);
        QFETCH(int, waits);
        QFETCH(int, resumed);
        Emitter emitter;
        auto count = std::make_shared<int>(0);
        waitFor(&emitter, waits, count);
        for (int i = 0; i < emissions; ++i)
            emit emitter.pinged(i);
        // Resumed from the event loop, not inside the emission.
        QCOMPARE(*count, 0);
        QTest::qWait(20);
        QCOMPARE(*count, resumed);
        emit emitter.pinged(99);
        QTest::qWait(20);
        QCOMPARE(*count, std::min(waits, resumed + 1));
    }

    void waiterGoneIsNotResumed() {
        Emitter emitter;
        bool resumed = false;
        Frame frame = waitOnce(&emitter, &resumed);
        emit emitter.pinged(1);
        frame.handle.destroy();
        // The resumption posted for it went with it.
        QTest::qWait(20);
        QVERIFY(!resumed);
    }

    void aWaitWithALimit_data() {
        QTest::addColumn<bool>("signalled");
        QTest::newRow("the signal comes first") << true;
        QTest::newRow("the limit comes first") << false;
    }

    void aWaitWithALimit() {
        QFETCH(bool, signalled);
        Emitter emitter;
        auto came = std::make_shared<std::optional<bool>>();
        waitWithLimit(&emitter, std::chrono::milliseconds(50), came);
        if (signalled) emit emitter.pinged(1);
        QTRY_VERIFY(came->has_value());
        QCOMPARE(**came, signalled);
        // Neither the limit nor a later emission resumes it again.
        emit emitter.pinged(2);
        QTest::qWait(100);
        QCOMPARE(**came, signalled);
    }

    void emitterGoneLetsTheWaiterGoOn() {
        auto emitter = std::make_unique<Emitter>();
        auto count = std::make_shared<int>(0);
        waitFor(emitter.get(), 1, count);
        emitter.reset();
        QTest::qWait(20);
        QCOMPARE(*count, 1);
    }
};

QTEST_GUILESS_MAIN(TestNextSignal)
#include "tst_next_signal.moc"
