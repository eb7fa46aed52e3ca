/*
 * Looks for the host component on every call and adds one on the first, so later calls for the
 * same object reach the same listeners. The returned reference points into that host.
 */
#include "framework/core/LifecycleEventsExtensions.h"

#include "framework/core/LifecycleEventsHost.h"
#include "platform/SceneObject.h"

namespace Tarvo {

LifecycleEvents& LifecycleEventsExtensions::Event(Platform::SceneObject& object) {
    auto* host = object.GetComponent<LifecycleEventsHost>();
    if (host == nullptr) {
        host = object.AddComponent<LifecycleEventsHost>();
    }
    return host->Listeners;
}

LifecycleEvents& LifecycleEventsExtensions::Event(Platform::Component& component) {
    return Event(component.GetSceneObject());
}

} // namespace Tarvo
