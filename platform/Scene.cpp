/*
 * Owns the root objects of a scene, searches them in order and destroys them starting from the
 * last.
 */
#include "platform/Scene.h"

#include "platform/Application.h"
#include "platform/Component.h"

#include <algorithm>

namespace Platform {

Scene::~Scene() {
    DestroyAllNow();
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const {
    for (const auto& root : _roots) {
        out.push_back(root.get());
    }
}

SceneObject* Scene::FindInDescendants(std::string_view name) const {
    for (const auto& root : _roots) {
        if (SceneObject* found = root->FindInDescendants(name)) {
            return found;
        }
    }
    return nullptr;
}

void Scene::DestroyAllNow() {
    // Looks up the last root afresh each time, and relies on DestroyNow taking the object out of
    // `_roots`.
    while (!_roots.empty()) {
        _roots.back()->DestroyNow();
    }
}

} // namespace Platform
