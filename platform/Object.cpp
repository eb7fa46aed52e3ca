/*
 * Marks an object dead at once through its shared life token and leaves its release to the
 * application's destroy queue.
 */
#include "platform/Object.h"

#include "platform/Application.h"
#include "platform/SceneObject.h"

namespace Platform {

Object::~Object() {
    _life->alive = false;
    if (_destroyQueueIndex >= 0 && Application::Exists()) {
        // Empties the object's queue slot, which would otherwise keep a dangling pointer.
        Application::Current()._destroyQueue[_destroyQueueIndex] = nullptr;
    }
}

void Object::Destroy(Object* object) {
    if (object == nullptr || !object->IsAlive() || !Application::Exists()) {
        return;
    }
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        sceneObject->MarkSubtreeDead();
    } else {
        object->MarkDead();
    }
    Application::Current().QueueDestroy(object);
}

} // namespace Platform
