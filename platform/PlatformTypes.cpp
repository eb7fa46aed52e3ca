#include "platform/PlatformTypes.h"

#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace Platform {

void RegisterTypes() {
    TypeRegistry::RegisterComponent<Transform>("Transform");
}

} // namespace Platform
