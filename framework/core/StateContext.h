#pragma once
// Holds one current state. A transition stops the old state and starts the new one, hooks the new state into
// the loop's EventUpdate when it wants updates, and reports both steps through events. The context owns its
// current state; it catches nothing, so a failing state callback reaches the caller of TransitionTo.

#include "framework/core/IGameState.h"
#include "framework/core/IStateContext.h"
#include "platform/Delegate.h"
#include "platform/Event.h"

#include <memory>

namespace Tarvo {

class StateContext : public IStateContext {
public:
    using EventStateChangedDelegate = Platform::Delegate<void(IGameState&)>;

    StateContext();
    StateContext(const StateContext&) = delete;
    StateContext& operator=(const StateContext&) = delete;
    // The current state's per-frame call ends with the context.
    ~StateContext() override;

    [[nodiscard]] IGameState* CurrentState() const noexcept { return _currentState.get(); }

    template <class T> [[nodiscard]] bool IsCurrent() const {
        return dynamic_cast<const T*>(_currentState.get()) != nullptr;
    }

    template <class T> void TransitionTo() { TransitionTo(std::make_shared<T>()); }

    // NullReferenceError "State cannot be null" for an empty state, before any step runs.
    void TransitionTo(std::shared_ptr<IGameState> state) override;

    Platform::Event<IGameState&> EventStateStarted;
    Platform::Event<IGameState&> EventStateStopped;

private:
    void Transition(std::shared_ptr<IGameState> to);

    std::shared_ptr<IGameState> _currentState;
};

} // namespace Tarvo
