#pragma once
// Scenes from the assets folder: the scene "Main" is Scenes/Main.json (format in docs/asset-format.md).
// Install makes SceneManager::LoadScene fill scenes from these files; LoadSceneAsync loads one on a
// later frame.

#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class Scene;

// A scene load that completes on a later frame; routines can wait for it.
class SceneLoadOperation final : public CustomWait {
public:
    [[nodiscard]] bool IsDone() const noexcept { return _done; }
    [[nodiscard]] const std::string& SceneName() const noexcept { return _name; }
    bool KeepWaiting() override { return !_done; }

private:
    friend class SceneLoader;
    std::string _name;
    bool _done = false;
};

class SceneLoader {
public:
    // Sets the scene manager's loader for the current application.
    static void Install();

    // Fills the scene from Scenes/<name>; a missing or malformed file is an error line and the scene stays
    // empty.
    static void Fill(Scene& scene);

    // SceneManager::LoadScene(name) at the start of a later frame (with its events); the callback gets the
    // loaded scene.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name,
                                                              std::function<void(Scene&)> callback = {});
};

} // namespace Platform
