/*
 * Decides from flags kept in each component which hook is due, and keeps the registry of awoken
 * components. Activate leads through Awake to Enable, while Disable runs its hook only to match an
 * earlier OnEnable. The registry holds plain pointers and each component stores its own index, so
 * leaving needs no search.
 */
#include "platform/internal/Lifecycle.h"

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/internal/Scheduler.h"

#include <algorithm>

namespace Platform {

void Lifecycle::Activate(Component& c) {
    if (!c.IsAlive()) {
        return;
    }
    if (!c._awoken) {
        // Set before the hook, so that an Awake that leads back here does not run a second time.
        c._awoken = true;
        Application::Current()._registry->Register(c);
        Guarded([&] { c.Awake(); });
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (c._enabled && c.IsAlive() && c._owner->ActiveInHierarchy()) {
        Enable(c);
    }
}

void Lifecycle::Deactivate(Component& c) {
    Disable(c);
    Application::Current().Routines().StopAll(&c);
}

void Lifecycle::Destroy(Component& c) {
    if (c._awoken) {
        c._awoken = false;
        Guarded([&] { c.OnDestroy(); });
    }
    Application::Current()._registry->Unregister(c);
}

void Lifecycle::Release(Component& c) {
    if (Application::Exists()) {
        Application& app = Application::Current();
        app.Routines().StopAll(&c);
        app._registry->Unregister(c);
    }
}

void Lifecycle::Enable(Component& c) {
    if (!c._onEnableCalled) {
        c._onEnableCalled = true;
        Guarded([&] { c.OnEnable(); });
    }
}

void Lifecycle::Disable(Component& c) {
    if (c._onEnableCalled) {
        c._onEnableCalled = false;
        Guarded([&] { c.OnDisable(); });
    }
}

bool Lifecycle::EnsureStarted(Component& c) {
    if (c._started) {
        return true;
    }
    // Start is not guarded here: an exception reaches the caller, and the flag already set means
    // that Start is not tried again.
    c._started = true;
    c.Start();
    return c.IsActiveAndEnabled();
}

bool Lifecycle::HasStarted(const Component& c) noexcept {
    return c._started;
}

void Lifecycle::SetOwner(Component& c, SceneObject* owner) noexcept {
    c._owner = owner;
}

ComponentRegistry::ComponentRegistry() {
    _components.reserve(1024);
}

void ComponentRegistry::Register(Component& c) {
    if (c._registryIndex >= 0) {
        return;
    }
    c._registryIndex = static_cast<int>(_components.size());
    _components.push_back(&c);
}

void ComponentRegistry::Unregister(Component& c) {
    if (c._registryIndex < 0) {
        return;
    }
    // Removing index 1 of three during a walk leaves the third at index 2; Compact later moves it
    // to 1 and rewrites its stored index.
    _components[static_cast<std::size_t>(c._registryIndex)] = nullptr;
    c._registryIndex = -1;
    if (_walking == 0) {
        Compact();
    }
}

void ComponentRegistry::Compact() {
    std::erase(_components, nullptr);
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->_registryIndex = static_cast<int>(i);
    }
}

bool ComponentRegistry::IsCallable(const Component& c) noexcept {
    return c.IsAlive() && c.IsActiveAndEnabled();
}

} // namespace Platform
