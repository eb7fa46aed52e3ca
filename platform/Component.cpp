/*
 * Connects a component to the engine: enabling goes through Lifecycle, and routines go to the
 * application's scheduler with this component as their owner.
 */
#include "platform/Component.h"

#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Transform.h"
#include "platform/internal/Lifecycle.h"
#include "platform/internal/Scheduler.h"

namespace Platform {

// Derived parts are already destroyed here, so a virtual call on this object would reach only
// Component's own versions.
Component::~Component() {
    Lifecycle::Release(*this);
}

Transform& Component::GetTransform() const noexcept {
    return _owner->GetTransform();
}

bool Component::IsActiveAndEnabled() const noexcept {
    return _enabled && _owner != nullptr && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the early return, so a change made while the object is inactive is kept.
    _enabled = enabled;
    if (_owner == nullptr || !_owner->ActiveInHierarchy() || !IsAlive()) {
        return;
    }
    if (!enabled) {
        Lifecycle::Disable(*this);
    } else if (_awoken) {
        // Before Awake has run only the flag changes, so that OnEnable cannot come ahead of Awake.
        Lifecycle::Enable(*this);
    }
}

Routine Component::StartRoutine(Routine routine) {
    if (_owner == nullptr || !_owner->ActiveInHierarchy()) {
        Console::Error("Routine couldn't be started because the object '" + (_owner ? _owner->Name() : "") +
                       "' is inactive");
        return routine;
    }
    return Application::Current().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const Routine& routine) {
    // A routine without state or owned by another component is left alone.
    if (auto* state = routine.State(); state != nullptr && state->owner == this) {
        Application::Current().Routines().Stop(routine);
    }
}

void Component::StopAllRoutines() {
    Application::Current().Routines().StopAll(this);
}

std::string Component::TypeName() const {
    return SimpleTypeName(typeid(*this));
}

} // namespace Platform
