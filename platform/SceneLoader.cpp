/*
 * Fills scenes from JSON templates, either inside SceneManager::LoadScene through the loader that
 * Install sets, or on a later frame through LoadSceneAsync, which queues that same LoadScene call.
 */
#include "platform/SceneLoader.h"

#include "platform/Assets.h"
#include "platform/Console.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"

namespace Platform {

void SceneLoader::Install() {
    SceneManager::SetLoader(SceneManager::Loader::Bind<&SceneLoader::Fill>());
}

// Only the scene's name is used here: the builder gets no scene, and LoadScene has already made
// this one active.
void SceneLoader::Fill(Scene& scene) {
    const std::string path = "Scenes/" + scene.Name();
    auto document = Assets::Load<Template>(path);
    if (!document) {
        Console::Error("Scene '" + scene.Name() + "' starts empty: " + path + " could not be loaded");
        return;
    }
    // Every root is built and every field set before the first one wakes.
    TemplateBuilder builder("Asset '" + path + "'");
    for (const Json* root : document->Roots()) {
        builder.Build(*root, nullptr);
    }
    builder.Finish();
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string name,
                                                                std::function<void(Scene&)> callback) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->_name = std::move(name);
    Assets::RunOnLaterFrame([operation, callback = std::move(callback)] {
        Scene& scene = SceneManager::LoadScene(operation->_name);
        // Set after the load and its events but before the callback, which thus sees the operation
        // as done.
        operation->_done = true;
        if (callback) {
            callback(scene);
        }
    });
    return operation;
}

} // namespace Platform
