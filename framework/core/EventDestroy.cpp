/*
 * Attaches destruction handlers to an object by way of a component that is added on first use and
 * holds the event.
 */
#include "framework/core/EventDestroy.h"

#include "platform/SceneObject.h"

namespace Tarvo {

EventDestroy::EventDestroy() : _eventDestroy(Platform::NothingHandler<>()) {}

EventDestroy& EventDestroy::Of(Platform::SceneObject& object) {
    // Reusing an existing component keeps Subscribe and Unsubscribe working on the same event.
    auto* component = object.GetComponent<EventDestroy>();
    if (component == nullptr) {
        component = object.AddComponent<EventDestroy>();
    }
    return *component;
}

void EventDestroy::Subscribe(Platform::SceneObject& object, Handler handler) {
    Of(object)._eventDestroy.Add(std::move(handler));
}

void EventDestroy::Unsubscribe(Platform::SceneObject& object, const Handler& handler) {
    Of(object)._eventDestroy.Remove(handler);
}

} // namespace Tarvo
