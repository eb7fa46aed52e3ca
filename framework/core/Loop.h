#pragma once
// The framework's entry to the frame cycle and the application's life events. Code that is not a scene
// component subscribes to these static events and starts routines here; the routines run on the hidden
// "[Loop]" object, which survives every scene change. Routines requested before the host exists wait in a
// queue and start at its first frame, in request order.

#include "framework/core/RoutineHandler.h"
#include "platform/Event.h"
#include "platform/Routine.h"

#include <memory>

namespace Tarvo {

namespace Internal {
class LoopHost;
}

class Loop {
public:
    using ApplicationPauseEvent = Platform::Delegate<void(bool)>;
    using ApplicationFocusEvent = Platform::Delegate<void(bool)>;

    static Platform::Event<>& EventQuit();
    static Platform::Event<>& EventStart();
    static Platform::Event<bool>& EventFocus();
    static Platform::Event<bool>& EventPause();
    static Platform::Event<>& EventSuspend();
    static Platform::Event<>& EventResume();
    static Platform::Event<>& EventUpdate();
    static Platform::Event<>& EventAfterUpdate();
    static Platform::Event<>& EventFixedStep();
    static Platform::Event<>& EventEndFrame();

    // True once the host exists (from Initialize on, not from EventStart on).
    [[nodiscard]] static bool IsStarted();
    [[nodiscard]] static bool IsPaused();
    [[nodiscard]] static bool IsQuitting();

    // Start-up hook, run after the first scene has loaded.
    static void Initialize();

    static void StartRoutine(Platform::Routine routine);
    static void StopRoutine(const Platform::Routine& routine);
    static std::shared_ptr<RoutineHandler> Run(Platform::Routine routine);

private:
    static void HostOnEventStart();
    static void HostOnEventQuit();
    static void HostOnEventPause(bool pause);
    static void ApplicationOnFocusChanged(bool focus);
    static Platform::Routine FrameProcess();
};

} // namespace Tarvo
