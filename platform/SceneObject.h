#pragma once
// A named node of a scene: active flag, parent, ordered children, components and a transform. A scene owns
// its root objects; an object owns its children and its components.

#include "platform/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class Component;
class Transform;
class Scene;

class SceneObject final : public Object {
public:
    // A new active object at the root of the active scene, or under the parent.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // The same with a transform of a derived kind (a UI rectangle).
    template <class TTransform>
    static SceneObject* CreateWith(std::string name, SceneObject* parent = nullptr) {
        return Create(std::move(name), parent, std::make_unique<TTransform>());
    }
    static SceneObject* Create(std::string name, SceneObject* parent, std::unique_ptr<Transform> transform);

    struct Key {
        explicit Key() = default;
    };
    SceneObject(Key, std::string name);
    ~SceneObject() override;

    [[nodiscard]] Transform& GetTransform() const noexcept { return *_transform; }
    [[nodiscard]] Scene* GetScene() const noexcept;

    [[nodiscard]] bool ActiveSelf() const noexcept { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const noexcept { return _activeInHierarchy; }
    // Runs OnEnable or OnDisable over the subtree whose state in the hierarchy changes.
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Replaces the transform by one of another kind (a UI rectangle), keeping the local values.
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

    template <class T> [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && IsComponentAlive(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && IsComponentAlive(c.get())) {
                out.push_back(typed);
            }
        }
    }
    // Depth first, this object first. Inactive objects are searched only when asked for.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetComponents<T>(out);
        for (const auto& child : _children) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T> [[nodiscard]] T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const noexcept {
        return _components;
    }

    [[nodiscard]] SceneObject* Parent() const noexcept { return _parent; }
    [[nodiscard]] std::size_t ChildCount() const noexcept { return _children.size(); }
    [[nodiscard]] SceneObject* Child(std::size_t index) const { return _children.at(index).get(); }
    [[nodiscard]] int SiblingIndex() const;
    // A negative index moves the object to the end.
    void SetSiblingIndex(int index);
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // A direct child by name, or a path "a/b" below this object; inactive objects included.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    // The first object of this subtree with the name (this one included), inactive objects included.
    [[nodiscard]] SceneObject* FindInDescendants(std::string_view name);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Application;
    friend class Object;

    // Deferred destruction, at the end of the frame: the subtree, or one of its components.
    void DestroyNow();
    void DestroyComponentNow(Component& component);
    static bool IsComponentAlive(const Component* component) noexcept;
    void Propagate(bool activeInHierarchy);
    void MarkSubtreeDead();
    std::unique_ptr<SceneObject> Detach();
    void Attach(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
};

} // namespace Platform
