#include "platform/Application.h"

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cassert>

namespace Platform {

namespace {
Application* g_application = nullptr;
} // namespace

struct Application::Scenes {
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    std::vector<std::unique_ptr<Scene>> loaded;
    Scene* active = nullptr;
    SceneManager::Loader loader;
    int nextHandle = 1;
    Event<Scene&> eventLoaded;
    Event<Scene&> eventUnloaded;
    Event<Scene*, Scene*> eventActiveChanged;
};

Application::Application(Options options)
    : _options(std::move(options)), _scheduler(std::make_unique<Scheduler>()),
      _scenes(std::make_unique<Scenes>()) {
    _screen.width = _options.screenWidth;
    _screen.height = _options.screenHeight;
    if (const auto& area = _options.safeArea) {
        _screen.safeArea = {(*area)[0], (*area)[1], (*area)[2], (*area)[3]};
    } else {
        _screen.safeArea = {0, 0, static_cast<float>(_screen.width), static_cast<float>(_screen.height)};
    }
    assert(g_application == nullptr && "one application at a time");
    g_application = this;
    _components.reserve(1024);
    _destroyQueue.reserve(64);
    // Objects made before the first scene loads live in a scene of their own, which the first scene adopts.
    _scenes->persistent->_loaded = true;
    auto initial = std::make_unique<Scene>("", _scenes->nextHandle++);
    initial->_loaded = true;
    _scenes->active = initial.get();
    _scenes->loaded.push_back(std::move(initial));
}

Application::~Application() {
    Shutdown();
    _scheduler->Clear();
    g_application = nullptr;
}

Application& Application::Current() {
    assert(g_application != nullptr && "no application is running");
    return *g_application;
}

bool Application::Exists() noexcept {
    return g_application != nullptr;
}

void Application::AddStartupHook(StartupStage stage, std::string name, std::function<void()> hook) {
    _hooks.push_back({stage, std::move(name), std::move(hook)});
}

void Application::Boot(const std::string& firstScene) {
    if (_booted) {
        return;
    }
    _booted = true;
    auto runStage = [this](StartupStage stage) {
        for (std::size_t i = 0; i < _hooks.size(); ++i) {
            if (_hooks[i].stage == stage) {
                _hooks[i].run();
            }
        }
    };
    runStage(StartupStage::SubsystemRegistration);
    runStage(StartupStage::AfterAssembliesLoaded);
    runStage(StartupStage::BeforeSceneLoad);
    SceneManager::LoadScene(firstScene);
    runStage(StartupStage::AfterSceneLoad);
}

template <class F> void Application::ForEachComponent(F&& call) {
    // Components added during the walk get their first calls next frame.
    ++_walking;
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component == nullptr || !component->IsAlive() || !component->IsActiveAndEnabled()) {
            continue;
        }
        Guarded([&] { call(*component); });
    }
    --_walking;
}

void Application::RunFrame(double deltaSeconds) {
    if (_shutDown) {
        return;
    }
    ++_walking;
    auto& c = _clock;
    c.frame += 1;
    c.realTime += deltaSeconds;
    c.unscaledDeltaTime = static_cast<float>(std::min<double>(deltaSeconds, c.maximumDeltaTime));
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.scaledTime += c.deltaTime;

    Guarded([] { Input::DeliverQueued(); });
    Stage(FrameStage::PlatformEvents).Raise();

    c.fixedAccumulator += c.deltaTime;
    bool fixedStepsDue = c.fixedAccumulator + 1e-9 >= Time::FixedDeltaTime;
    if (fixedStepsDue) {
        // A component's Start comes before its first fixed step as well as before its first Update.
        ForEachComponent([](Component& component) {
            if (!component._started) {
                component._started = true;
                component.Start();
            }
        });
    }
    for (int step = 0; c.fixedAccumulator + 1e-9 >= Time::FixedDeltaTime && step < 16; ++step) {
        c.fixedAccumulator -= Time::FixedDeltaTime;
        ForEachComponent([](Component& component) {
            if (component._started) {
                component.FixedUpdate();
            }
        });
    }

    ForEachComponent([](Component& component) {
        if (!component._started) {
            component._started = true;
            component.Start();
            if (!component.IsActiveAndEnabled()) {
                return;
            }
        }
        component.Update();
    });
    _scheduler->UpdatePass();
    Stage(FrameStage::AfterUpdate).Raise();
    ForEachComponent([](Component& component) { component.LateUpdate(); });
    Stage(FrameStage::Render).Raise();
    _scheduler->EndOfFramePass();
    Stage(FrameStage::EndOfFrame).Raise();
    FlushDestroyed();
    _scheduler->Compact();
    std::erase(_components, nullptr);
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->_registryIndex = static_cast<int>(i);
    }
    --_walking;
}

void Application::RunFrames(int count, double deltaSeconds) {
    for (int i = 0; i < count && !_quitRequested; ++i) {
        RunFrame(deltaSeconds);
    }
}

void Application::NotifyFocus(bool focus) {
    ForEachComponent([focus](Component& component) { component.OnApplicationFocus(focus); });
    Guarded([&] { _eventFocusChanged.Raise(focus); });
}

void Application::NotifyPause(bool pause) {
    ForEachComponent([pause](Component& component) { component.OnApplicationPause(pause); });
}

void Application::NotifyScreen(const ScreenShape& screen) {
    if (screen == _screen || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    _screen = screen;
    Guarded([&] { _eventScreenChanged.Raise(); });
}

void Application::NotifyQuit() {
    if (_quitNotified) {
        return;
    }
    _quitNotified = true;
    ForEachComponent([](Component& component) { component.OnApplicationQuit(); });
}

void Application::Shutdown() {
    if (_shutDown) {
        return;
    }
    NotifyQuit();
    _shutDown = true;
    FlushDestroyed();
    for (auto& scene : _scenes->loaded) {
        scene->DestroyAllNow();
    }
    _scenes->persistent->DestroyAllNow();
    FlushDestroyed();
    _scheduler->Clear();
}

void Application::RegisterComponent(Component* component) {
    if (component->_registryIndex >= 0) {
        return;
    }
    component->_registryIndex = static_cast<int>(_components.size());
    _components.push_back(component);
}

void Application::UnregisterComponent(Component* component) {
    if (component->_registryIndex < 0) {
        return;
    }
    _components[component->_registryIndex] = nullptr;
    component->_registryIndex = -1;
    if (_walking == 0) {
        std::erase(_components, nullptr);
        for (std::size_t i = 0; i < _components.size(); ++i) {
            _components[i]->_registryIndex = static_cast<int>(i);
        }
    }
}

} // namespace Platform

namespace Platform {

void Application::FlushDestroyed() {
    // Destruction may queue more destruction; the queue grows while it is walked.
    ++_walking;
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* object = _destroyQueue[i];
        if (object == nullptr) {
            continue;
        }
        _destroyQueue[i] = nullptr;
        object->_destroyQueueIndex = -1;
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
            sceneObject->DestroyNow();
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            SceneObject& owner = component->GetSceneObject();
            if (component == static_cast<Component*>(&owner.GetTransform())) {
                continue;
            }
            if (component->_onEnableCalled) {
                component->_onEnableCalled = false;
                Guarded([&] { component->OnDisable(); });
            }
            _scheduler->StopAll(component);
            if (component->_awoken) {
                component->_awoken = false;
                Guarded([&] { component->OnDestroy(); });
            }
            UnregisterComponent(component);
            std::erase_if(owner._components, [&](const auto& c) { return c.get() == component; });
        }
    }
    _destroyQueue.clear();
    --_walking;
}

void Application::QueueDestroy(Object* object) {
    if (object->_destroyQueueIndex >= 0) {
        return;
    }
    object->_destroyQueueIndex = static_cast<int>(_destroyQueue.size());
    _destroyQueue.push_back(object);
}

Scene& SceneManager::ActiveScene() {
    return *Application::Current().GetScenes().active;
}

void SceneManager::SetActiveScene(Scene& scene) {
    auto& s = Application::Current().GetScenes();
    if (s.active == &scene) {
        return;
    }
    Scene* previous = s.active;
    s.active = &scene;
    s.eventActiveChanged.Raise(previous, &scene);
}

Scene& SceneManager::PersistentScene() {
    return *Application::Current().GetScenes().persistent;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    SceneObject* root = object;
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
    auto& s = Application::Current().GetScenes();
    // The objects made before the first load belong to the first scene.
    std::vector<std::unique_ptr<SceneObject>> adopted;
    for (auto& scene : s.loaded) {
        if (scene->Name().empty()) {
            adopted = std::move(scene->_roots);
            scene->_roots.clear();
        }
    }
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
    if (previous != nullptr && std::any_of(unloading.begin(), unloading.end(),
                                           [&](const auto& old) { return old.get() == previous; })) {
        previous = nullptr;
    }
    for (auto& object : adopted) {
        SceneObject* o = object.get();
        o->_scene = nullptr;
        o->Attach(std::move(object), nullptr, raw);
    }
    if (s.loader) {
        s.loader(*raw);
    }
    raw->_loaded = true;
    s.eventLoaded.Raise(*raw);
    s.eventActiveChanged.Raise(previous, raw);
    return *raw;
}

void SceneManager::SetLoader(Loader loader) {
    Application::Current().GetScenes().loader = std::move(loader);
}

std::size_t SceneManager::SceneCount() {
    return Application::Current().GetScenes().loaded.size();
}

Scene& SceneManager::GetSceneAt(std::size_t index) {
    return *Application::Current().GetScenes().loaded.at(index);
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : Application::Current().GetScenes().loaded) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Event<Scene&>& SceneManager::EventSceneLoaded() {
    return Application::Current().GetScenes().eventLoaded;
}
Event<Scene&>& SceneManager::EventSceneUnloaded() {
    return Application::Current().GetScenes().eventUnloaded;
}
Event<Scene*, Scene*>& SceneManager::EventActiveSceneChanged() {
    return Application::Current().GetScenes().eventActiveChanged;
}

} // namespace Platform
