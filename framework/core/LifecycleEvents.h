#pragma once
// Per-object notifications of activation, deactivation and destruction, kept by a LifecycleEventsHost on the
// object (LifecycleEventsExtensions::Event(object) finds or adds it). A pool clears them when it takes an
// object back, so handlers added while an object was in use do not outlive that use.

#include "platform/Delegate.h"
#include "platform/Event.h"

namespace Platform {
class SceneObject;
}

namespace Tarvo {

class LifecycleEvents {
public:
    using EventHandler = Platform::Delegate<void(Platform::SceneObject&)>;

    Platform::Event<Platform::SceneObject&> Enabled;
    Platform::Event<Platform::SceneObject&> Disabled;
    Platform::Event<Platform::SceneObject&> Destroyed;

    void FireEnabled(Platform::SceneObject& sender) const { Fire(Enabled, sender); }
    void FireDisabled(Platform::SceneObject& sender) const { Fire(Disabled, sender); }
    void FireDestroyed(Platform::SceneObject& sender) const { Fire(Destroyed, sender); }

    void Clear() noexcept {
        Enabled.Clear();
        Disabled.Clear();
        Destroyed.Clear();
    }

private:
    static void Fire(const Platform::Event<Platform::SceneObject&>& event, Platform::SceneObject& sender) {
        if (event.HasHandlers()) {
            event.Raise(sender);
        }
    }
};

} // namespace Tarvo
