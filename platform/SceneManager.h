#pragma once
// The scenes of the running application. One scene is active (new objects go there); objects moved to the
// persistent scene survive every scene change.

#include "platform/Delegate.h"
#include "platform/Event.h"
#include "platform/Scene.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

class SceneObject;

class SceneManager {
public:
    using Loader = Delegate<void(Scene&)>;

    [[nodiscard]] static Scene& ActiveScene();
    static void SetActiveScene(Scene& scene);
    [[nodiscard]] static Scene& PersistentScene();
    // Moves a root object (or the root of the object's tree) into the persistent scene.
    static void DontDestroyOnLoad(SceneObject* object);

    // Unloads every other scene (the persistent one stays), makes a scene with this name, lets the loader
    // fill it, makes it active and raises the events. The loader is set by the asset layer; without one a
    // scene starts empty.
    static Scene& LoadScene(const std::string& name);
    static void SetLoader(Loader loader);

    [[nodiscard]] static std::size_t SceneCount();
    [[nodiscard]] static Scene& GetSceneAt(std::size_t index);
    [[nodiscard]] static Scene* GetSceneByName(std::string_view name);

    static Event<Scene&>& EventSceneLoaded();
    static Event<Scene&>& EventSceneUnloaded();
    // Previous (may be null) and new active scene.
    static Event<Scene*, Scene*>& EventActiveSceneChanged();
};

} // namespace Platform
