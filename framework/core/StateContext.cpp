/*
 * Runs one state at a time, using dynamic_cast to find which of the optional start, stop and
 * update interfaces it implements. A transition completes the old state's stop steps before the
 * new state becomes current and starts.
 */
#include "framework/core/StateContext.h"

#include "framework/core/Exceptions.h"
#include "framework/core/IGameStateStart.h"
#include "framework/core/IGameStateStop.h"
#include "framework/core/IGameStateUpdate.h"
#include "framework/core/Loop.h"
#include "platform/Application.h"
#include "platform/Console.h"

namespace Tarvo {

namespace {

bool IsDevelopment() {
    // Also false when no application exists, so transitions work without one and simply are not
    // logged.
    return Platform::Application::Exists() && Platform::Application::Current().GetOptions().development;
}

// Used for both adding and removing, so the delegates match.
Platform::Delegate<void()> UpdateHandler(IGameStateUpdate& state) {
    return Platform::Delegate<void()>::Bind<&IGameStateUpdate::OnUpdate>(&state);
}

} // namespace

StateContext::StateContext()
    : EventStateStarted(Platform::NothingHandler<IGameState&>()),
      EventStateStopped(Platform::NothingHandler<IGameState&>()) {}

StateContext::~StateContext() {
    // The loop's delegate refers to the state by plain pointer, so it must go before the state can
    // be freed. OnStop is not called and no event is raised here.
    if (auto* update = dynamic_cast<IGameStateUpdate*>(_currentState.get())) {
        Loop::EventUpdate().Remove(UpdateHandler(*update));
    }
}

void StateContext::TransitionTo(std::shared_ptr<IGameState> state) {
    if (!state) {
        throw NullReferenceError("State cannot be null");
    }
    // Set before any transition step, so the state can already use its context in OnStart.
    state->SetContext(this);
    Transition(std::move(state));
}

void StateContext::Transition(std::shared_ptr<IGameState> to) {
    // The old state stays alive through its stop steps even though the context lets go of it.
    std::shared_ptr<IGameState> from = _currentState;
    if (auto* update = dynamic_cast<IGameStateUpdate*>(from.get())) {
        // Unhooked before OnStop, so a stopped state is not updated through this subscription.
        Loop::EventUpdate().Remove(UpdateHandler(*update));
    }
    if (auto* stop = dynamic_cast<IGameStateStop*>(from.get())) {
        if (IsDevelopment()) {
            const IGameState& state = *from;
            Platform::Console::Log("State " + Platform::SimpleTypeName(typeid(state)) + " OnExit");
        }
        stop->OnStop();
    }
    if (from) {
        EventStateStopped.Raise(*from);
    }
    // Until here CurrentState still returns the old state, including during OnStop and
    // EventStateStopped; OnStart already sees the new one.
    _currentState = to;
    if (auto* start = dynamic_cast<IGameStateStart*>(to.get())) {
        if (IsDevelopment()) {
            const IGameState& state = *to;
            Platform::Console::Log("State " + Platform::SimpleTypeName(typeid(state)) + " OnEnter");
        }
        start->OnStart();
    }
    if (auto* update = dynamic_cast<IGameStateUpdate*>(to.get())) {
        // Hooked after OnStart returns, so the first update finds a started state.
        Loop::EventUpdate().Add(UpdateHandler(*update));
    }
    EventStateStarted.Raise(*to);
}

} // namespace Tarvo
