#pragma once
// Copies of object trees. A copy is built inactive, every field is set (references to objects of the
// original tree are remapped into the copy; references outside it and asset references are kept), and
// only then is it activated as the original is, so that Awake and OnEnable see a complete object.
// Instantiating a template gives the same tree as cloning the object the template was written from.

#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/SceneObject.h"

#include <concepts>
#include <functional>

namespace Platform {

class Template;

// A copy of the live tree under the parent (the active scene's root when null), with the original's local
// transform values.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

// The same, giving the copy's counterpart of a component of the original's tree. (Template is often
// incomplete where this is seen: it is ruled out before derived_from, which needs a complete type.)
Component* InstantiateComponent(const Component& original, SceneObject* parent);
template <class T>
requires(!std::same_as<T, Template> &&
         std::derived_from<T, Component>) T* Instantiate(const T& original, SceneObject* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

// Whether a template's copy is activated as its root node says, or left inactive whatever it says.
enum class Activation { AsAuthored, Inactive };

// The tree of a template asset (its root object); null, with an error line, when it cannot be built.
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr,
                         Activation activation = Activation::AsAuthored);
// The same, giving the root's component of type T (null, with an error line, when there is none).
template <class T> T* Instantiate(const Template& source, SceneObject* parent = nullptr);

// Copies the authored fields of one object onto another of the same type; remap gives the counterpart
// of a referenced object (return the argument to keep it).
void CopyFields(Object& source, Object& target, const std::function<Object*(Object*)>& remap);

namespace Detail {
void ReportMissingComponent(const Template& source, const std::string& type);
}

template <class T> T* Instantiate(const Template& source, SceneObject* parent) {
    SceneObject* root = Instantiate(source, parent);
    if (root == nullptr) {
        return nullptr;
    }
    T* component = root->GetComponent<T>();
    if (component == nullptr) {
        Detail::ReportMissingComponent(source, SimpleTypeName<T>());
    }
    return component;
}

} // namespace Platform
