/*
 * Serves the scene calls from the current application's scene set, which holds the loaded scenes,
 * the active and the persistent one, the loader and the events. LoadScene replaces the loaded
 * scenes by one new scene in a fixed order: the new scene becomes active, the old ones are
 * destroyed, objects of an unnamed scene move over, the loader fills it, and then the loaded and
 * active-changed events are raised.
 */
#include "platform/SceneManager.h"

#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/internal/SceneSet.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform {

Scene& SceneManager::ActiveScene() {
    return *Application::Current().Scenes().active;
}

void SceneManager::SetActiveScene(Scene& scene) {
    auto& s = Application::Current().Scenes();
    if (s.active == &scene) {
        return;
    }
    Scene* previous = s.active;
    s.active = &scene;
    s.eventActiveChanged.Raise(previous, &scene);
}

Scene& SceneManager::PersistentScene() {
    return *Application::Current().Scenes().persistent;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    SceneObject* root = object;
    // Climbs to the root, so asking for a child moves its whole tree.
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    Scene& persistent = PersistentScene();
    if (root->GetScene() == &persistent) {
        return;
    }
    auto self = root->Detach();
    root->Attach(std::move(self), nullptr, &persistent);
}

Scene& SceneManager::LoadScene(const std::string& name) {
    auto& s = Application::Current().Scenes();
    // The objects made before the first load belong to the first scene.
    std::vector<std::unique_ptr<SceneObject>> adopted;
    for (auto& scene : s.loaded) {
        if (scene->Name().empty()) {
            // Taken out before the old scenes are destroyed below, or these objects would go with
            // them.
            adopted = std::move(scene->_roots);
            scene->_roots.clear();
        }
    }
    // The local list keeps the old scenes alive until the return, so the unloaded event gets a
    // valid scene, and the objects' destruction already finds the new scene active.
    auto unloading = std::move(s.loaded);
    s.loaded.clear();
    auto scene = std::make_unique<Scene>(name, s.nextHandle++);
    Scene* raw = scene.get();
    s.loaded.push_back(std::move(scene));
    Scene* previous = s.active;
    s.active = raw;
    for (auto& old : unloading) {
        old->DestroyAllNow();
        old->_loaded = false;
        if (!old->Name().empty()) {
            s.eventUnloaded.Raise(*old);
        }
    }
    // Listeners get null rather than a scene that is freed when this call returns.
    if (previous != nullptr && std::any_of(unloading.begin(), unloading.end(),
                                           [&](const auto& old) { return old.get() == previous; })) {
        previous = nullptr;
    }
    for (auto& object : adopted) {
        SceneObject* o = object.get();
        o->_scene = nullptr;
        o->Attach(std::move(object), nullptr, raw);
    }
    // The loader runs with `IsLoaded` still false; both events come once the scene is filled and
    // marked.
    if (s.loader) {
        s.loader(*raw);
    }
    raw->_loaded = true;
    s.eventLoaded.Raise(*raw);
    s.eventActiveChanged.Raise(previous, raw);
    return *raw;
}

void SceneManager::SetLoader(Loader loader) {
    Application::Current().Scenes().loader = std::move(loader);
}

std::size_t SceneManager::SceneCount() {
    return Application::Current().Scenes().loaded.size();
}

Scene& SceneManager::GetSceneAt(std::size_t index) {
    return *Application::Current().Scenes().loaded.at(index);
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : Application::Current().Scenes().loaded) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Event<Scene&>& SceneManager::EventSceneLoaded() {
    return Application::Current().Scenes().eventLoaded;
}
Event<Scene&>& SceneManager::EventSceneUnloaded() {
    return Application::Current().Scenes().eventUnloaded;
}
Event<Scene*, Scene*>& SceneManager::EventActiveSceneChanged() {
    return Application::Current().Scenes().eventActiveChanged;
}

} // namespace Platform
