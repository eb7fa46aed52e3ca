/*
 * Run and Cancel both end in Clear, which empties the routine and so releases whoever waits on the
 * handler.
 */
#include "framework/core/RoutineHandler.h"

#include "framework/core/Loop.h"

namespace Tarvo {

Platform::Routine RoutineHandler::Run() {
    // The handler lives at least as long as its own routine.
    std::shared_ptr<RoutineHandler> self = shared_from_this();
    if (EventStarting.HasHandlers()) {
        EventStarting.Raise(*this);
    }
    // The local copy keeps its routine even if Cancel empties _routine during the wait.
    Platform::Routine wrapped = _routine;
    co_await wrapped;
    if (EventCompleted.HasHandlers()) {
        EventCompleted.Raise(*this);
    }
    Clear();
}

void RoutineHandler::Cancel() {
    // A second Cancel, or one after completion, raises nothing.
    if (!_routine.IsValid()) {
        return;
    }
    Loop::StopRoutine(_routine);
    if (EventCancelled.HasHandlers()) {
        EventCancelled.Raise(*this);
    }
    Clear();
}

void RoutineHandler::Clear() {
    if (EventReset.HasHandlers()) {
        // Handlers still find IsRunnable() true here.
        EventReset.Raise(*this);
    }
    _routine = {};
    EventStarting.Clear();
    EventCancelled.Clear();
    EventCompleted.Clear();
    EventReset.Clear();
}

} // namespace Tarvo
