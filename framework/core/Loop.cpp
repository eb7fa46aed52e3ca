/*
 * Forwards the engine's frame and application callbacks to events held in process-wide state.
 * Initialize creates the host and connects its events; from then on a host callback passes through
 * a Raise function or a HostOnEvent handler to the matching event in LoopState. Routine requests
 * take one of two paths, chosen by the started flag: queued before Initialize, given straight to
 * the host after it. Suspend and resume are derived from pause, focus and quit together through
 * the single isPaused flag.
 */
#include "framework/core/Loop.h"

#include "framework/core/LoopHost.h"
#include "platform/Application.h"
#include "platform/SceneManager.h"
#include "platform/Statics.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace Tarvo {

using Platform::Event;
using Platform::NothingHandler;
using Platform::Ref;
using Platform::Routine;

namespace {

struct LoopState {
    std::optional<std::vector<Routine>> pendingRoutines;
    Ref<Internal::LoopHost> loopHost;
    bool started = false;
    Event<> eventQuit{NothingHandler<>()};
    Event<> eventStart{NothingHandler<>()};
    Event<bool> eventFocus{NothingHandler<bool>()};
    Event<bool> eventPause{NothingHandler<bool>()};
    Event<> eventSuspend{NothingHandler<>()};
    Event<> eventResume{NothingHandler<>()};
    Event<> eventUpdate{NothingHandler<>()};
    Event<> eventAfterUpdate{NothingHandler<>()};
    Event<> eventFixedStep{NothingHandler<>()};
    Event<> eventEndFrame{NothingHandler<>()};
    bool isPaused = false;
    bool isQuitting = false;
};

// Built on the first call, so other code can subscribe to events or queue routines before
// Initialize has run.
LoopState& S() {
    static Platform::ProcessWide<LoopState> state;
    return state.Get();
}

void RaiseUpdate() {
    S().eventUpdate.Raise();
}
void RaiseAfterUpdate() {
    S().eventAfterUpdate.Raise();
}
void RaiseFixedStep() {
    S().eventFixedStep.Raise();
}
void RaiseFocus(bool focus) {
    S().eventFocus.Raise(focus);
}

} // namespace

Event<>& Loop::EventQuit() {
    return S().eventQuit;
}
Event<>& Loop::EventStart() {
    return S().eventStart;
}
Event<bool>& Loop::EventFocus() {
    return S().eventFocus;
}
Event<bool>& Loop::EventPause() {
    return S().eventPause;
}
Event<>& Loop::EventSuspend() {
    return S().eventSuspend;
}
Event<>& Loop::EventResume() {
    return S().eventResume;
}
Event<>& Loop::EventUpdate() {
    return S().eventUpdate;
}
Event<>& Loop::EventAfterUpdate() {
    return S().eventAfterUpdate;
}
Event<>& Loop::EventFixedStep() {
    return S().eventFixedStep;
}
Event<>& Loop::EventEndFrame() {
    return S().eventEndFrame;
}

bool Loop::IsStarted() {
    return S().started;
}
bool Loop::IsPaused() {
    return S().isPaused;
}
bool Loop::IsQuitting() {
    return S().isQuitting;
}

void Loop::Initialize() {
    auto* object = Platform::SceneObject::Create("[Loop]");
    auto* host = object->AddComponent<Internal::LoopHost>();
    auto& s = S();
    s.loopHost = host;
    s.started = true;
    host->EventUpdate.Add(Platform::Delegate<void()>::Bind<&RaiseUpdate>());
    host->EventStart.Add(Platform::Delegate<void()>::Bind<&Loop::HostOnEventStart>());
    host->EventQuit.Add(Platform::Delegate<void()>::Bind<&Loop::HostOnEventQuit>());
    host->EventFocus.Add(Platform::Delegate<void(bool)>::Bind<&RaiseFocus>());
    host->EventPause.Add(Platform::Delegate<void(bool)>::Bind<&Loop::HostOnEventPause>());
    host->EventFixedStep.Add(Platform::Delegate<void()>::Bind<&RaiseFixedStep>());
    host->EventAfterUpdate.Add(Platform::Delegate<void()>::Bind<&RaiseAfterUpdate>());
    Platform::SceneManager::DontDestroyOnLoad(object);
    Platform::Application::Current().EventFocusChanged().Add(
        Platform::Delegate<void(bool)>::Bind<&Loop::ApplicationOnFocusChanged>());
}

void Loop::StartRoutine(Routine routine) {
    auto& s = S();
    // Once started, nothing more is queued: if the host is gone, the request is dropped.
    if (s.started) {
        if (auto* host = s.loopHost.Get()) {
            host->StartRoutine(std::move(routine));
        }
        return;
    }
    if (!s.pendingRoutines) {
        s.pendingRoutines.emplace();
    }
    s.pendingRoutines->push_back(std::move(routine));
}

void Loop::StopRoutine(const Routine& routine) {
    auto& s = S();
    if (s.started) {
        if (auto* host = s.loopHost.Get()) {
            host->StopRoutine(routine);
        }
        return;
    }
    if (s.pendingRoutines) {
        auto& queue = *s.pendingRoutines;
        // Removes one entry at most, so a routine queued twice stays queued once.
        if (auto it = std::find(queue.begin(), queue.end(), routine); it != queue.end()) {
            queue.erase(it);
        }
    }
}

std::shared_ptr<RoutineHandler> Loop::Run(Routine routine) {
    auto handler = std::make_shared<RoutineHandler>(std::move(routine));
    StartRoutine(handler->Run());
    return handler;
}

void Loop::HostOnEventStart() {
    auto& s = S();
    if (s.pendingRoutines) {
        // The early routines reach the host before EventStart is raised, and the end-of-frame
        // routine comes last. The queue is emptied first, so the loop walks a list that nothing
        // else can reach.
        auto pending = std::move(*s.pendingRoutines);
        s.pendingRoutines.reset();
        for (auto& routine : pending) {
            s.loopHost->StartRoutine(routine);
        }
    }
    s.eventStart.Raise();
    s.loopHost->StartRoutine(FrameProcess());
}

Routine Loop::FrameProcess() {
    Platform::WaitForEndOfFrame endOfFrame;
    // Quitting is tested only before each wait, so a wait already under way still raises
    // EventEndFrame once if it completes.
    while (!IsQuitting()) {
        co_await endOfFrame;
        S().eventEndFrame.Raise();
    }
}

void Loop::HostOnEventPause(bool pause) {
    auto& s = S();
    // Resume and Suspend are raised only when the flag is about to change, and before it does, so
    // their handlers still read the old IsPaused. If lost focus has already set it, a following
    // pause raises EventPause but no second Suspend.
    if (s.isPaused && !pause) {
        s.eventResume.Raise();
    }
    if (!s.isPaused && pause) {
        s.eventSuspend.Raise();
    }
    s.isPaused = pause;
    s.eventPause.Raise(pause);
}

// Changes only the suspend state; EventFocus is raised separately, from the host through
// RaiseFocus.
void Loop::ApplicationOnFocusChanged(bool focus) {
    auto& s = S();
    if (s.isPaused && focus) {
        s.eventResume.Raise();
    }
    if (!s.isPaused && !focus) {
        s.eventSuspend.Raise();
    }
    s.isPaused = !focus;
}

void Loop::HostOnEventQuit() {
    auto& s = S();
    // Quitting is preceded by a suspend, which is not repeated when already paused. Both flags are
    // set before EventQuit, so its handlers see IsQuitting as true.
    if (!s.isPaused) {
        s.eventSuspend.Raise();
    }
    s.isPaused = true;
    s.isQuitting = true;
    s.eventQuit.Raise();
}

} // namespace Tarvo
