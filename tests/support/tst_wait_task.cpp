#include "platform/one_shot.h"
#include "support/wait_task.h"

#include <QtTest>

// The stalled case fails on purpose: CTest passes this run only when that failure is reported
// with its message (tests/support/CMakeLists.txt).
class TestWaitTask : public QObject {
    Q_OBJECT
private slots:
    void finishedTaskAnswers() {
        const auto later = OneShot<int>::create();
        QTimer::singleShot(10, [later] { later->deliver(7); });
        QCOMPARE(test_support::waitTask([](std::shared_ptr<OneShot<int>> value) -> QCoro::Task<int> {
                     co_return co_await *value;
                 }(later)),
                 7);
    }

    void stalledTaskFails() {
        const auto late = OneShot<int>::create();
        QVERIFY_THROWS_EXCEPTION(test_support::WaitTimeout,
                                 test_support::waitTask(
                                     [](std::shared_ptr<OneShot<int>> value) -> QCoro::Task<int> {
                                         co_return co_await *value;
                                     }(late),
                                     std::chrono::milliseconds(200)));
        // The task finishing after the wait gave up touches nothing that is gone.
        late->deliver(1);
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestWaitTask)
#include "tst_wait_task.moc"
