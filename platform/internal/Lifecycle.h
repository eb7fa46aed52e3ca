#pragma once
// Engine internal: the rules of a component's life, in one place. The engine calls a component's hooks
// only through these:
//
//   Awake      once, the first time the component is on an object active in the hierarchy; the component
//              then joins the registry that the frame walks
//   OnEnable   each time it becomes enabled on an object active in the hierarchy, after Awake
//   Start      once, before its first fixed step or its first Update, whichever comes first
//   OnDisable  each time it stops being enabled and active, and before OnDestroy; deactivation (not
//              disabling) also ends its routines
//   OnDestroy  once, when the component or its object is destroyed, if Awake ran; it leaves the registry
//
// A component destroyed during a walk of the registry leaves a hole that the walk skips; the holes are
// closed between walks, so that indexes stay valid while the frame runs.

#include "platform/Guarded.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Component;
class SceneObject;

class Lifecycle {
public:
    // Awake (joining the registry) the first time, then OnEnable when the component is due one.
    static void Activate(Component& component);
    // OnDisable when the component was enabled, then its routines end.
    static void Deactivate(Component& component);
    // OnDestroy when Awake ran, and out of the registry. Deactivate comes first.
    static void Destroy(Component& component);
    // The component's memory goes: its routines end and it leaves the registry, whatever hooks ran.
    static void Release(Component& component);

    // Enabling and disabling without a change of activation: routines keep running.
    static void Enable(Component& component);
    static void Disable(Component& component);

    // Runs Start unless it has run. False when Start left the component disabled or inactive.
    static bool EnsureStarted(Component& component);
    [[nodiscard]] static bool HasStarted(const Component& component) noexcept;

    static void SetOwner(Component& component, SceneObject* owner) noexcept;
};

// The components that the frame calls, in the order they awoke.
class ComponentRegistry {
public:
    ComponentRegistry();

    void Register(Component& component);
    // Leaves a hole while a walk runs, and closes the holes at once otherwise.
    void Unregister(Component& component);
    // Calls each registered component that is alive, active and enabled; the call's exceptions are reported
    // and the walk goes on. Components that join during the walk get their first call from the next one.
    template <class F> void ForEach(F&& call);
    // Closes the holes that components destroyed during walks left.
    void Compact();

    // Holds compaction off for as long as it lives (a frame, a walk, the flushing of destroyed objects).
    class Walk {
    public:
        explicit Walk(ComponentRegistry& registry) noexcept : _registry(registry) { ++_registry._walking; }
        ~Walk() { --_registry._walking; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ComponentRegistry& _registry;
    };

private:
    [[nodiscard]] static bool IsCallable(const Component& component) noexcept;

    std::vector<Component*> _components;
    int _walking = 0;
};

template <class F> void ComponentRegistry::ForEach(F&& call) {
    Walk walk(*this);
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component != nullptr && IsCallable(*component)) {
            Guarded([&] { call(*component); });
        }
    }
}

} // namespace Platform
