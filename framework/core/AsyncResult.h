#pragma once
// The outcome of work that finishes on a later frame: a routine awaits it (it is a wait object), then reads
// the value or the failure.

#include "platform/Routine.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace Tarvo {

template <class T> class AsyncResult final : public Platform::CustomWait {
public:
    [[nodiscard]] bool IsDone() const noexcept { return _done; }
    [[nodiscard]] bool IsFaulted() const noexcept { return _exception != nullptr; }
    bool KeepWaiting() override { return !_done; }

    // The value; throws the failure instead when the work failed, and a logic error while it runs.
    [[nodiscard]] T& Value() {
        if (_exception) {
            std::rethrow_exception(_exception);
        }
        if (!_value) {
            throw std::logic_error("The asynchronous result is not ready");
        }
        return *_value;
    }
    [[nodiscard]] const std::exception_ptr& Exception() const noexcept { return _exception; }
    // The failure's message; empty when there is none.
    [[nodiscard]] std::string ErrorMessage() const {
        if (!_exception) {
            return {};
        }
        try {
            std::rethrow_exception(_exception);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown error";
        }
    }

    void SetValue(T value) {
        _value.emplace(std::move(value));
        _done = true;
    }
    void SetException(std::exception_ptr exception) noexcept {
        _exception = std::move(exception);
        _done = true;
    }

private:
    std::optional<T> _value;
    std::exception_ptr _exception;
    bool _done = false;
};

} // namespace Tarvo
