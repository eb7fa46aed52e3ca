/*
 * The reset behind IPoolEntity for objects without their own entity deactivates the whole scene
 * object, not just this component.
 */
#include "framework/core/PoolObjectEntity.h"

#include "platform/SceneObject.h"

namespace Tarvo::Implementation {

void PoolObjectEntity::Reset() {
    GetSceneObject().SetActive(false);
}

} // namespace Tarvo::Implementation
