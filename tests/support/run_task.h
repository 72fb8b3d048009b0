#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

// How every test waits for a task: QCoro::waitFor, with the task's failure rethrown here. QCoro 0.8's own waitFor
// never returns when the task throws (the nested event loop is never quit), so
// EXPECT_THROW(QCoro::waitFor(...)) hangs instead of failing.
namespace corvane::testing {
namespace detail {

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// A task cannot carry an exception_ptr as its plain result, hence the wrapper.
struct VoidOutcome {
    std::exception_ptr failure;
};

inline QCoro::Task<VoidOutcome> captureVoid(QCoro::Task<void> task) {
    VoidOutcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

}  // namespace detail

template <typename T>
T runTask(QCoro::Task<T> task) {
    detail::Outcome<T> outcome = QCoro::waitFor(detail::capture(std::move(task)));
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    return std::move(*outcome.value);
}

inline void runTask(QCoro::Task<void> task) {
    const detail::VoidOutcome outcome = QCoro::waitFor(detail::captureVoid(std::move(task)));
    if (outcome.failure) std::rethrow_exception(outcome.failure);
}

}  // namespace corvane::testing
