#pragma once
// Engine internal: the scenes of an application, which SceneManager reads and changes.

#include "platform/Event.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

#include <memory>
#include <vector>

namespace Platform {

struct SceneSet {
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    std::vector<std::unique_ptr<Scene>> loaded;
    Scene* active = nullptr;
    SceneManager::Loader loader;
    int nextHandle = 1;
    Event<Scene&> eventLoaded;
    Event<Scene&> eventUnloaded;
    Event<Scene*, Scene*> eventActiveChanged;
};

} // namespace Platform
