#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

namespace corvane::testing {

// QCoro::waitFor never returns when the awaited task throws (its event loop is only left on
// success), so tests of failing tasks wait through this: the failure is caught inside the
// coroutine and rethrown here.
template <class T>
T waitOrThrow(QCoro::Task<T> task) {
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<T> inner, std::exception_ptr& caught) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
            co_return std::nullopt;
        }
    };
    std::optional<T> result = QCoro::waitFor(guarded(std::move(task), error));
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

}  // namespace corvane::testing
