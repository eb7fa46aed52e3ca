#pragma once
// The base of everything attached to a scene object. The engine calls the life-cycle hooks below with
// their usual meanings; each hook's contract is the line above it.

#include "platform/Ref.h"
#include "platform/Routine.h"

#include <string_view>

namespace Platform {

class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    [[nodiscard]] SceneObject& GetSceneObject() const noexcept { return *_owner; }
    // False only while a component is made and not yet attached to an object.
    [[nodiscard]] bool HasOwner() const noexcept { return _owner != nullptr; }
    [[nodiscard]] Transform& GetTransform() const noexcept;

    // A disabled component gets no per-frame calls; its routines keep running (only deactivation of its
    // object ends them).
    [[nodiscard]] bool Enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Starts a routine owned by this component: its first step runs before this call returns. The routine
    // ends when the object is deactivated or destroyed. Starting a routine that already runs does nothing.
    Routine StartRoutine(Routine routine);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    // Once, when the component first exists on an active object (before its first OnEnable).
    virtual void Awake() {}
    // Each time the component becomes enabled on an object active in the hierarchy.
    virtual void OnEnable() {}
    // Once, before the first Update the component receives.
    virtual void Start() {}
    // Every fixed simulation step.
    virtual void FixedUpdate() {}
    // Every frame, while active and enabled.
    virtual void Update() {}
    // Every frame, after every Update, routine and tween of the frame.
    virtual void LateUpdate() {}
    // Each time the component stops being enabled and active (also before OnDestroy).
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed, if Awake ran.
    virtual void OnDestroy() {}
    // The application gained or lost focus.
    virtual void OnApplicationFocus(bool) {}
    // The application was paused (sent to the background) or resumed.
    virtual void OnApplicationPause(bool) {}
    // The application is about to quit.
    virtual void OnApplicationQuit() {}

    // The registered type name (the class name unless registered otherwise).
    [[nodiscard]] virtual std::string TypeName() const;

private:
    // The life-cycle flags below are the engine's (platform/internal/Lifecycle.h).
    friend class Lifecycle;
    friend class ComponentRegistry;
    friend class SceneObject;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    int _registryIndex = -1;
};

} // namespace Platform

#include "platform/SceneObject.h"

namespace Platform {
template <class T> T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _owner->GetComponentInParent<T>();
}
} // namespace Platform
