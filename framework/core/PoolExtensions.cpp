/*
 * Sends an object back through the IPoolEntity it carries, whose owner is the pool to return to; a
 * component stands for its scene object.
 */
#include "framework/core/PoolExtensions.h"

#include "framework/core/Exceptions.h"
#include "framework/core/IPoolContainer.h"
#include "framework/core/IPoolEntity.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace Tarvo {

void PoolExtensions::PushToPool(Platform::SceneObject& object) {
    auto* entity = object.GetComponent<Implementation::IPoolEntity>();
    // An entity that no pool owns is refused just like a missing one.
    if (entity == nullptr || entity->Owner() == nullptr) {
        throw InvalidOperationError("The " + object.Name() + " is not pooled object");
    }
    entity->Owner()->Push(*entity);
}

void PoolExtensions::PushToPool(Platform::Component& component) {
    PushToPool(component.GetSceneObject());
}

} // namespace Tarvo
