#pragma once
// Raises an object's LifecycleEvents when the object becomes active or inactive and when it is destroyed;
// not while the application quits, so that nothing reacts to the mass destruction at shutdown. As with every
// OnDestroy, destruction is heard only if the object was active at some time.

#include "framework/core/LifecycleEvents.h"
#include "platform/Component.h"

namespace Tarvo {

class LifecycleEventsHost final : public Platform::Component {
public:
    LifecycleEvents Listeners;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace Tarvo
