/*
 * Hosts the running game. The constructor makes the instance reachable through Current and opens
 * an unnamed scene, Boot loads the first real one between the start-up hooks, and RunFrame then
 * moves the clock and calls components, routines and stage events. Objects to be destroyed are
 * only queued during a frame and are removed by FlushDestroyed at its end, so the passes before it
 * can still use them. After Shutdown, RunFrame does nothing.
 */
#include "platform/Application.h"

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/internal/Lifecycle.h"
#include "platform/internal/SceneSet.h"
#include "platform/internal/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace Platform {

namespace {
Application* g_application = nullptr;
} // namespace

Application::Application(Options options)
    : _options(std::move(options)), _scheduler(std::make_unique<Scheduler>()),
      _scenes(std::make_unique<SceneSet>()), _registry(std::make_unique<ComponentRegistry>()) {
    _screen.width = _options.screenWidth;
    _screen.height = _options.screenHeight;
    if (const auto& area = _options.safeArea) {
        _screen.safeArea = {(*area)[0], (*area)[1], (*area)[2], (*area)[3]};
    } else {
        // Without a given safe area the whole screen counts as safe.
        _screen.safeArea = {0, 0, static_cast<float>(_screen.width), static_cast<float>(_screen.height)};
    }
    assert(g_application == nullptr && "one application at a time");
    g_application = this;
    _destroyQueue.reserve(64);
    // Objects made before the first scene loads live in a scene of their own, which the first scene adopts.
    _scenes->persistent->_loaded = true;
    auto initial = std::make_unique<Scene>("", _scenes->nextHandle++);
    initial->_loaded = true;
    _scenes->active = initial.get();
    _scenes->loaded.push_back(std::move(initial));
}

Application::~Application() {
    // The global pointer is cleared last, so that components can still reach Current while they
    // are being destroyed.
    Shutdown();
    _scheduler->Clear();
    g_application = nullptr;
}

// Needs a living application; code that may run without one asks Exists first.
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
    // Routine frames of up to 1 KiB, 64 of each size (about 0.5 MiB): twice what the busiest level was seen
    // to need with both built-in players, so that no frame of play has to take one from the heap.
    Detail::ReserveRecycled(1024, 64);
    auto runStage = [this](StartupStage stage) {
        // The whole list is scanned for each stage, so a hook for a later stage may be added
        // before one for an earlier stage.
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

void Application::RunFrame(double deltaSeconds) {
    if (_shutDown) {
        return;
    }
    ComponentRegistry::Walk frame(*_registry);
    auto& c = _clock;
    c.frame += 1;
    c.realTime += deltaSeconds;
    // Only the real time takes the full duration. With the default cap, a frame of 1 second at
    // time scale 0.5 adds 1 to realTime, 1/3 to unscaledTime and 1/6 to scaledTime.
    c.unscaledDeltaTime = static_cast<float>(std::min<double>(deltaSeconds, c.maximumDeltaTime));
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.scaledTime += c.deltaTime;

    Guarded([] { Input::DeliverQueued(); });
    Stage(FrameStage::PlatformEvents).Raise();

    c.fixedAccumulator += c.deltaTime;
    // The small tolerance lets a step run when rounding leaves the sum just short of a full step.
    bool fixedStepsDue = c.fixedAccumulator + 1e-9 >= Time::FixedDeltaTime;
    if (fixedStepsDue) {
        _registry->ForEach([](Component& component) { Lifecycle::EnsureStarted(component); });
    }
    // What is left over carries into the next frame: 0.05 seconds give two steps of 0.02 and leave
    // 0.01. At most 16 steps run in a frame, so a slow frame cannot pile up ever more work. At
    // time scale 0 nothing is added, so the steps cease while Update goes on.
    for (int step = 0; c.fixedAccumulator + 1e-9 >= Time::FixedDeltaTime && step < 16; ++step) {
        c.fixedAccumulator -= Time::FixedDeltaTime;
        _registry->ForEach([](Component& component) {
            // A component that appears during these steps has not been started yet and is passed
            // over until it has.
            if (Lifecycle::HasStarted(component)) {
                component.FixedUpdate();
            }
        });
    }

    _registry->ForEach([](Component& component) {
        if (Lifecycle::EnsureStarted(component)) {
            component.Update();
        }
    });
    _scheduler->UpdatePass();
    Stage(FrameStage::AfterUpdate).Raise();
    _registry->ForEach([](Component& component) { component.LateUpdate(); });
    Stage(FrameStage::Render).Raise();
    _scheduler->EndOfFramePass();
    Stage(FrameStage::EndOfFrame).Raise();
    // Runs after the last stage event, so its handlers still find the objects queued in this
    // frame.
    FlushDestroyed();
    _scheduler->Compact();
    _registry->Compact();
}

void Application::RunFrames(int count, double deltaSeconds) {
    // A quit requested during a frame lets that frame finish and stops before the next.
    for (int i = 0; i < count && !_quitRequested; ++i) {
        RunFrame(deltaSeconds);
    }
}

void Application::NotifyFocus(bool focus) {
    _registry->ForEach([focus](Component& component) { component.OnApplicationFocus(focus); });
    Guarded([&] { _eventFocusChanged.Raise(focus); });
}

void Application::NotifyPause(bool pause) {
    _registry->ForEach([pause](Component& component) { component.OnApplicationPause(pause); });
}

void Application::NotifyScreen(const ScreenShape& screen) {
    // A shape without a positive width and height is ignored, so the last usable one stays in
    // force.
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
    _registry->ForEach([](Component& component) { component.OnApplicationQuit(); });
}

void Application::Shutdown() {
    if (_shutDown) {
        return;
    }
    // Components hear of the quit while all scenes still stand. Then the waiting destructions are
    // carried out, the loaded scenes go before the persistent one, and a second flush takes what
    // their destruction has queued.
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

void Application::FlushDestroyed() {
    // Destruction may queue more destruction; the queue grows while it is walked.
    ComponentRegistry::Walk walk(*_registry);
    // Walks by index and reads the size anew each time, since growth may move the vector's storage
    // and would invalidate iterators.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* object = _destroyQueue[i];
        if (object == nullptr) {
            continue;
        }
        // The slot and the object's index are reset first, because the object may no longer exist
        // after the calls below.
        _destroyQueue[i] = nullptr;
        object->_destroyQueueIndex = -1;
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
            sceneObject->DestroyNow();
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            // A component is removed through the scene object that holds it.
            component->GetSceneObject().DestroyComponentNow(*component);
        }
    }
    _destroyQueue.clear();
}

void Application::QueueDestroy(Object* object) {
    // The index is the object's place in the queue, or negative when it is not queued, so
    // destroying an object twice queues it once.
    if (object->_destroyQueueIndex >= 0) {
        return;
    }
    object->_destroyQueueIndex = static_cast<int>(_destroyQueue.size());
    _destroyQueue.push_back(object);
}

} // namespace Platform
