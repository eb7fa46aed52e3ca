#pragma once
// Wraps a routine so that others can observe its start, completion and cancellation, wait for it (it is a
// wait object whose keep-waiting test holds while the routine is set) or cancel it. Not reusable.

#include "platform/Event.h"
#include "platform/Routine.h"

#include <memory>

namespace Tarvo {

class RoutineHandler final : public Platform::CustomWait,
                             public std::enable_shared_from_this<RoutineHandler> {
public:
    explicit RoutineHandler(Platform::Routine routine) : _routine(std::move(routine)) {}

    Platform::Event<RoutineHandler&> EventStarting;
    Platform::Event<RoutineHandler&> EventCancelled;
    Platform::Event<RoutineHandler&> EventCompleted;
    Platform::Event<RoutineHandler&> EventReset;

    [[nodiscard]] bool IsRunnable() const noexcept { return _routine.IsValid(); }
    bool KeepWaiting() override { return _routine.IsValid(); }

    // The handler's own routine: raises the start, waits for the wrapped routine and reports its end.
    Platform::Routine Run();
    void Cancel();

private:
    void Clear();

    Platform::Routine _routine;
};

} // namespace Tarvo
