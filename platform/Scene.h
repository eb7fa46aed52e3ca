#pragma once
// A scene owns its root objects. SceneManager (platform/SceneManager.h) loads them and keeps the active one.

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

} // namespace Platform
