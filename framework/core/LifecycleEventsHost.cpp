/*
 * Passes component callbacks on to the listeners with the owning object as sender; only the
 * destruction callback tests for quitting.
 */
#include "framework/core/LifecycleEventsHost.h"

#include "framework/core/Loop.h"

namespace Tarvo {

void LifecycleEventsHost::OnEnable() {
    Listeners.FireEnabled(GetSceneObject());
}
void LifecycleEventsHost::OnDisable() {
    Listeners.FireDisabled(GetSceneObject());
}

void LifecycleEventsHost::OnDestroy() {
    if (!Loop::IsQuitting()) {
        Listeners.FireDestroyed(GetSceneObject());
    }
}

} // namespace Tarvo
