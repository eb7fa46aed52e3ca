#pragma once
// Process-wide state (per-type services, sessions, loggers, the loop) registers how to return to its
// initial condition, so that tests can start every case from a fresh process state.

#include <functional>
#include <memory>
#include <utility>

namespace Platform {

class Statics {
public:
    // Registers a reset; runs in reverse order of registration.
    static void OnReset(std::function<void()> reset);
    static void ResetAll();
};

// Process-wide state of type T: made on first use, dropped by Statics::ResetAll (T's destructor does what
// dropping it must undo), and made afresh by the next use. Kept as a function-local static:
//
//     State& S() {
//         static Platform::ProcessWide<State> state;
//         return state.Get();
//     }
template <class T> class ProcessWide {
public:
    // The arguments make the state when there is none; later calls ignore them.
    template <class... Args> T& Get(Args&&... args) {
        if (!_value) {
            _value = std::make_shared<T>(std::forward<Args>(args)...);
            Statics::OnReset([this] { _value.reset(); });
        }
        return *_value;
    }
    // The state if it has been made since the last reset, else null.
    [[nodiscard]] T* Find() const noexcept { return _value.get(); }
    // For what must notice that the state went (a handler that outlives a reset).
    [[nodiscard]] std::weak_ptr<T> Watch() const noexcept { return _value; }

private:
    std::shared_ptr<T> _value;
};

} // namespace Platform
