#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QString>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>
#include <variant>

// Runs a task to completion in a nested event loop and rethrows what it threw
// (QCoro::waitFor of QCoro 0.8 never returns when the task throws). A task that does not finish
// in time fails the test with the caller's place and throws WaitTimeout, so nothing hangs.
namespace test_support {

class WaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::chrono::milliseconds defaultWaitLimit{20000};

namespace detail {

template <typename T> struct WaitState {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> result;
};

// The state is shared, so a task that finishes after its wait gave up touches nothing gone.
template <typename T> QCoro::Task<> runInto(std::shared_ptr<WaitState<T>> state, QCoro::Task<T> inner) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(inner);
        else
            state->result = co_await std::move(inner);
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}

} // namespace detail

template <typename T>
T waitTask(QCoro::Task<T>&& task, std::chrono::milliseconds limit = defaultWaitLimit,
           std::source_location where = std::source_location::current()) {
    const auto state = std::make_shared<detail::WaitState<T>>();
    auto running = detail::runInto<T>(state, std::move(task));
    if (!state->done) {
        QTimer limiter;
        limiter.setSingleShot(true);
        QObject::connect(&limiter, &QTimer::timeout, &state->loop, &QEventLoop::quit);
        limiter.start(limit);
        state->loop.exec();
    }
    if (!state->done) {
        const QString message =
            QStringLiteral("waitTask: the task did not finish within %1 ms").arg(limit.count());
        QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
        throw WaitTimeout(message.toStdString());
    }
    if (state->failure) std::rethrow_exception(state->failure);
    if constexpr (!std::is_void_v<T>) return std::move(*state->result);
}

} // namespace test_support
