#pragma once
// Scenes own their root objects. One scene is active (new objects go there); objects moved to the
// persistent scene survive every scene change.

#include "platform/Event.h"
#include "platform/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Scene {
public:
    Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& Name() const noexcept { return _name; }
    [[nodiscard]] int Handle() const noexcept { return _handle; }
    [[nodiscard]] bool IsLoaded() const noexcept { return _loaded; }

    [[nodiscard]] std::size_t RootCount() const noexcept { return _roots.size(); }
    [[nodiscard]] SceneObject* Root(std::size_t index) const { return _roots.at(index).get(); }
    void GetRootObjects(std::vector<SceneObject*>& out) const;
    // The first object of the scene with the name, inactive objects included.
    [[nodiscard]] SceneObject* FindInDescendants(std::string_view name) const;

    // Destroys every root object now, running their OnDisable and OnDestroy.
    void DestroyAllNow();

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Application;

    std::string _name;
    int _handle;
    bool _loaded = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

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
