/*
 * Builds and edits a tree of named nodes in which a node owns its children and components, while
 * _parent, _scene and _transform are plain pointers that own nothing. Creation and reparenting end
 * in Attach; reparenting and destruction take the node from its owner's list with Detach.
 * _activeSelf holds the node's own setting and _activeInHierarchy combines it with the ancestors'
 * state; Propagate brings the second up to date and tells the components. Destruction marks the
 * whole subtree dead before any callback runs, then deactivates, notifies and frees it.
 */
#include "platform/SceneObject.h"

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/internal/Lifecycle.h"

#include <algorithm>
#include <cassert>

namespace Platform {

SceneObject::SceneObject(Key, std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children go before the components, so that a child's OnDestroy never sees a half-gone parent.
    _children.clear();
    _components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return Create(std::move(name), parent, std::make_unique<Transform>());
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent,
                                 std::unique_ptr<Transform> transform) {
    auto object = std::make_unique<SceneObject>(Key{}, std::move(name));
    SceneObject* raw = object.get();
    raw->_transform = transform.get();
    Lifecycle::SetOwner(*transform, raw);
    // The transform is the first component added and DestroyComponentNow refuses to remove it, so
    // it stays at index 0, where ReplaceTransform expects it.
    raw->_components.push_back(std::move(transform));
    Scene* scene = parent != nullptr ? parent->_scene : &SceneManager::ActiveScene();
    raw->Attach(std::move(object), parent, scene);
    // Set directly, without Propagate, because the only component so far is the transform, which
    // Propagate skips. Under an inactive parent the object starts inactive but keeps _activeSelf
    // true, so it comes on with the parent.
    raw->_activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
    return raw;
}

Scene* SceneObject::GetScene() const noexcept {
    return _scene;
}

bool SceneObject::IsComponentAlive(const Component* component) noexcept {
    return component->IsAlive();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component != nullptr);
    Component* raw = component.get();
    Lifecycle::SetOwner(*raw, this);
    _components.push_back(std::move(component));
    // On an inactive object the component waits; Propagate(true) activates it later.
    if (_activeInHierarchy && IsAlive()) {
        Lifecycle::Activate(*raw);
    }
    return raw;
}

// The argument must not be null. The local values are copied first because the assignment to slot
// 0 frees the old transform; pointers to the old one must not be used afterwards.
Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    transform->localPosition = _transform->localPosition;
    transform->localEulerAngles = _transform->localEulerAngles;
    transform->localScale = _transform->localScale;
    Transform* raw = transform.get();
    Lifecycle::SetOwner(*raw, this);
    _components[0] = std::move(transform);
    _transform = raw;
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // The flag is stored even when the parent is inactive. Propagate(false) then finds nothing to
    // change, and the stored value takes effect once the parent comes on.
    _activeSelf = active;
    bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    if (IsAlive()) {
        Propagate(active && parentActive);
    }
}

void SceneObject::Propagate(bool active) {
    if (_activeInHierarchy == active) {
        return;
    }
    _activeInHierarchy = active;
    // Walked by index because a callback may add components, and a reallocated vector would
    // invalidate iterators.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (&c == _transform) {
            continue;
        }
        if (active) {
            Lifecycle::Activate(c);
        } else {
            Lifecycle::Deactivate(c);
        }
        if (_activeInHierarchy != active) {
            return; // a callback turned it back; that call has walked the rest
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        SceneObject& child = *_children[i];
        // A child switched off by itself stays off whichever way the parent goes, so its subtree
        // is skipped.
        if (child._activeSelf) {
            child.Propagate(active);
        }
        if (_activeInHierarchy != active) {
            return;
        }
    }
}

void SceneObject::MarkSubtreeDead() {
    MarkDead();
    for (auto& c : _components) {
        c->MarkDead();
    }
    for (auto& child : _children) {
        child->MarkSubtreeDead();
    }
}

// Marking comes first so that the IsAlive checks in SetActive, AddComponent and SetParent keep a
// callback from activating parts of the dying subtree.
void SceneObject::DestroyNow() {
    // The subtree stops, then hears of its destruction, then goes.
    MarkSubtreeDead();
    Propagate(false);
    struct Walk {
        static void Destroyed(SceneObject& o) {
            // Parents are told before their children, and here the transform is included.
            for (std::size_t i = 0; i < o._components.size(); ++i) {
                Lifecycle::Destroy(*o._components[i]);
            }
            for (std::size_t i = 0; i < o._children.size(); ++i) {
                Destroyed(*o._children[i]);
            }
        }
    };
    Walk::Destroyed(*this);
    // Ownership moves to the local first, so the owner's list no longer holds the object while its
    // destructor runs. The reset frees this object; no member may be touched after it.
    auto self = Detach();
    self.reset();
}

void SceneObject::DestroyComponentNow(Component& component) {
    // The transform goes only with its object.
    if (&component == static_cast<Component*>(_transform)) {
        return;
    }
    Lifecycle::Deactivate(component);
    Lifecycle::Destroy(component);
    // Frees the component, so the caller's reference ends here. The others keep their order, which
    // leaves the transform at index 0.
    std::erase_if(_components, [&](const auto& c) { return c.get() == &component; });
}

// Hands ownership to the caller; dropping the result frees the object. _scene is left set because
// Attach compares the new scene with it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    assert(it != siblings.end());
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

// A subtree shares one scene, so comparing the top object is enough to decide whether to walk it.
// A new object has a null _scene and so is always walked. The object goes last among its new
// siblings.
void SceneObject::Attach(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene) {
    _parent = parent;
    if (_scene != scene) {
        struct Walk {
            static void SetScene(SceneObject& o, Scene* s) {
                o._scene = s;
                for (auto& child : o._children) {
                    SetScene(*child, s);
                }
            }
        };
        Walk::SetScene(*this, scene);
    }
    auto& siblings = parent != nullptr ? parent->_children : scene->_roots;
    siblings.push_back(std::move(self));
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    int current = SiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    // The target is the final position, counted after the removal: in [A, B, C, D], moving A to 2
    // leaves [B, C, D] and then gives [B, C, A, D]. An index of -1 or 9 becomes 3.
    int target = index < 0 || index > last ? last : index;
    if (current == target) {
        return;
    }
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // Starts at the new parent itself, so an object cannot become its own parent either. A cycle
    // would leave the objects owning each other, outside any scene.
    for (SceneObject* p = parent; p != nullptr; p = p->_parent) {
        if (p == this) {
            Console::Error("Cannot move '" + Name() + "' under its own descendant '" + parent->Name() + "'");
            return;
        }
    }
    Vector3 worldPosition{};
    Vector3 worldScale{};
    Vector3 worldAngles{};
    // World values depend on the parent chain, so they are read before Detach. The angles are
    // summed per axis: 10 under a parent at 30 counts as 40, and a new parent at 15 later leaves
    // 25.
    if (worldPositionStays) {
        worldPosition = _transform->Position();
        worldScale = _transform->LossyScale();
        worldAngles = _transform->localEulerAngles;
        for (Transform* t = _transform->Parent(); t != nullptr; t = t->Parent()) {
            worldAngles += t->localEulerAngles;
        }
    }
    Scene* scene = parent != nullptr ? parent->_scene : _scene;
    auto self = Detach();
    Attach(std::move(self), parent, scene);
    if (worldPositionStays) {
        _transform->SetPosition(worldPosition);
        Vector3 parentScale = parent != nullptr ? parent->_transform->LossyScale() : Vector3(1, 1, 1);
        for (int axis = 0; axis < 3; ++axis) {
            // A world scale of 2 under a parent scale of 4 becomes 0.5; a parent axis of 0 gives 0
            // instead of a division by zero.
            _transform->localScale[axis] = parentScale[axis] != 0 ? worldScale[axis] / parentScale[axis] : 0;
        }
        Vector3 parentAngles{};
        for (Transform* t = _transform->Parent(); t != nullptr; t = t->Parent()) {
            parentAngles += t->localEulerAngles;
        }
        _transform->localEulerAngles = worldAngles - parentAngles;
    }
    bool parentActive = parent == nullptr || parent->_activeInHierarchy;
    if (IsAlive()) {
        Propagate(_activeSelf && parentActive);
    }
}

// Takes one path segment per turn and follows the first child that matches, without going back: if
// two children are named "a" and only the second holds "b", "a/b" gives null. An empty path gives
// null too.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->Name() == name) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject* SceneObject::FindInDescendants(std::string_view name) {
    if (Name() == name) {
        return this;
    }
    for (auto& child : _children) {
        if (SceneObject* found = child->FindInDescendants(name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Platform
