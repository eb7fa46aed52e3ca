#pragma once
// Calls its handlers when its object is destroyed (also during shutdown). Like every OnDestroy, this needs
// the component to have woken, that is, its object to have been active at some time.

#include "platform/Component.h"
#include "platform/Event.h"

namespace Tarvo {

class EventDestroy final : public Platform::Component {
public:
    using Handler = Platform::Delegate<void()>;

    EventDestroy();

    // Finds the object's EventDestroy, adding one when it has none, and adds or removes the handler.
    static void Subscribe(Platform::SceneObject& object, Handler handler);
    static void Unsubscribe(Platform::SceneObject& object, const Handler& handler);

    void OnDestroy() override { _eventDestroy.Raise(); }

private:
    static EventDestroy& Of(Platform::SceneObject& object);

    Platform::Event<> _eventDestroy;
};

} // namespace Tarvo
