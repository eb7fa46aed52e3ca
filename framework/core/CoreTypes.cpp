#include "framework/core/CoreTypes.h"

#include "framework/core/CoreConfig.h"
#include "framework/core/EventDestroy.h"
#include "framework/core/LifecycleEventsHost.h"
#include "framework/core/PoolObjectEntity.h"
#include "framework/core/Rating/EditorPlatformReview.h"
#include "platform/TypeRegistry.h"

namespace Tarvo {

void RegisterTypes() {
    Platform::TypeRegistry::RegisterDataAsset<CoreConfig>();
    Platform::TypeRegistry::RegisterComponent<LifecycleEventsHost>();
    Platform::TypeRegistry::RegisterComponent<EventDestroy>();
    Platform::TypeRegistry::RegisterComponent<Implementation::PoolObjectEntity>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::ReviewConfig>();
}

} // namespace Tarvo
