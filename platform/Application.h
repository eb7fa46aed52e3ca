#pragma once
// The application host: owns the scenes, the component registry, the routine scheduler and the clock, runs
// the start-up hooks at their stages and drives one frame at a time in a fixed order:
//
//   platform events (input, focus, pause, quit)  -> fixed steps (0 or more, 0.02 s of scaled time each)
//   -> Update of components -> routines waiting for the next frame, for time or on a wait object
//   -> tweens -> LateUpdate -> drawing -> end-of-frame routines -> deferred destruction.
//
// Engine subsystems (input routing, tweens, drawing, audio, SDK callbacks) hook into the frame through
// the stage events.

#include "platform/Console.h"
#include "platform/Event.h"
#include "platform/Guarded.h"
#include "platform/Math.h"
#include "platform/Options.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Component;
class ComponentRegistry;
class Object;
class Scheduler;
struct SceneSet;

// The stages at which start-up hooks run, in this order.
enum class StartupStage {
    SubsystemRegistration, // earliest, before anything else
    AfterAssembliesLoaded, // once the code is loaded
    BeforeSceneLoad,       // before the first scene is loaded
    AfterSceneLoad,        // once the first scene has loaded
};

// Points of the frame where engine subsystems run.
enum class FrameStage {
    PlatformEvents, // after the driver's events, before the fixed steps (input routing, SDK callbacks)
    AfterUpdate,    // after Update and the routines (tweens)
    Render,         // after LateUpdate
    EndOfFrame,     // after the end-of-frame routines, before deferred destruction
    Count
};

// The screen the game draws to, in pixels, and the part of it clear of notches and rounded corners (origin
// at the bottom left).
struct ScreenShape {
    int width = 0;
    int height = 0;
    Rect safeArea;
    bool operator==(const ScreenShape&) const = default;
};

class Application {
public:
    explicit Application(Options options = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    [[nodiscard]] static Application& Current();
    [[nodiscard]] static bool Exists() noexcept;

    [[nodiscard]] const Options& GetOptions() const noexcept { return _options; }
    [[nodiscard]] Options& MutableOptions() noexcept { return _options; }

    // Hooks run in the order they were added within their stage.
    void AddStartupHook(StartupStage stage, std::string name, std::function<void()> hook);
    // Runs the hooks of every stage around the load of the first scene.
    void Boot(const std::string& firstScene = "Main");
    [[nodiscard]] bool IsBooted() const noexcept { return _booted; }

    // One frame of the given real duration (the clock advances by it, within the frame-time cap).
    void RunFrame(double deltaSeconds);
    void RunFrames(int count, double deltaSeconds = 1.0 / 60.0);

    // Platform notifications, delivered by the driver before the next frame.
    void NotifyFocus(bool focus);
    void NotifyPause(bool pause);
    // A resized window, a turned device or a changed browser viewport; raises EventScreenChanged when the
    // shape differs from the current one.
    void NotifyScreen(const ScreenShape& screen);

    // The screen: the options' at the start, then as the drivers report it.
    [[nodiscard]] const ScreenShape& Screen() const noexcept { return _screen; }
    [[nodiscard]] Event<>& EventScreenChanged() noexcept { return _eventScreenChanged; }
    // Calls OnApplicationQuit everywhere, once: what saves the player's progress. Shutdown begins with it;
    // an ending that leaves no time for more (the display connection is gone) calls it alone.
    void NotifyQuit();
    // Calls OnApplicationQuit everywhere (unless NotifyQuit did) and destroys every scene. Idempotent.
    void Shutdown();
    [[nodiscard]] bool IsShutDown() const noexcept { return _shutDown; }

    // Asks the driver to end the run after this frame.
    void RequestQuit() noexcept { _quitRequested = true; }
    [[nodiscard]] bool IsQuitRequested() const noexcept { return _quitRequested; }

    // Tells this application from an earlier one at the same address (for subsystems that hook into it).
    [[nodiscard]] std::uint64_t Serial() const noexcept { return _serial; }

    // Application-wide focus notification (after the components' OnApplicationFocus).
    [[nodiscard]] Event<bool>& EventFocusChanged() noexcept { return _eventFocusChanged; }
    [[nodiscard]] Event<>& Stage(FrameStage stage) noexcept { return _stages[static_cast<int>(stage)]; }

    // The time of the current frame.
    struct Clock {
        long frame = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        double scaledTime = 0;
        double unscaledTime = 0;
        double realTime = 0;
        double fixedAccumulator = 0;
        float maximumDeltaTime = 1.0f / 3.0f;
    };
    [[nodiscard]] Clock& GetClock() noexcept { return _clock; }

    // Destroys what Object::Destroy queued, as the end of every frame does (for benchmarks that destroy many
    // objects between frames).
    void FlushDestroyed();

private:
    // The engine's own parts: routines, scenes, the components the frame calls, deferred destruction.
    friend class Component;
    friend class Lifecycle;
    friend class Object;
    friend class SceneManager;
    [[nodiscard]] Scheduler& Routines() noexcept { return *_scheduler; }
    [[nodiscard]] SceneSet& Scenes() noexcept { return *_scenes; }
    void QueueDestroy(Object* object);

    Options _options;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<SceneSet> _scenes;
    std::unique_ptr<ComponentRegistry> _registry;
    Clock _clock;
    struct Hook {
        StartupStage stage;
        std::string name;
        std::function<void()> run;
    };
    std::vector<Hook> _hooks;
    std::vector<Object*> _destroyQueue;
    Event<bool> _eventFocusChanged;
    ScreenShape _screen;
    Event<> _eventScreenChanged;
    Event<> _stages[static_cast<int>(FrameStage::Count)];
    bool _booted = false;
    bool _quitNotified = false;
    bool _shutDown = false;
    bool _quitRequested = false;
    static inline std::uint64_t s_serials = 0;
    std::uint64_t _serial = ++s_serials;
};

} // namespace Platform
