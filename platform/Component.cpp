#include "platform/Component.h"

#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Transform.h"

namespace Platform {

Component::~Component() {
    if (Application::Exists()) {
        auto& app = Application::Current();
        app.Routines().StopAll(this);
        app.UnregisterComponent(this);
    }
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
    _enabled = enabled;
    if (_owner == nullptr || !_owner->ActiveInHierarchy() || !IsAlive()) {
        return;
    }
    if (enabled && _awoken && !_onEnableCalled) {
        _onEnableCalled = true;
        Guarded([this] { OnEnable(); });
    } else if (!enabled && _onEnableCalled) {
        _onEnableCalled = false;
        Guarded([this] { OnDisable(); });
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
