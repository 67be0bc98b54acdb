#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

// QCoro::waitFor never returns when the task throws; this runs a task to completion on a nested
// event loop and hands back its value or rethrows its failure.
namespace task_wait {

template <typename T>
QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr* failure) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return std::nullopt;
}

template <typename T> T wait(QCoro::Task<T> task) {
    std::exception_ptr failure;
    std::optional<T> result = QCoro::waitFor(capture(std::move(task), &failure));
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}

} // namespace task_wait
