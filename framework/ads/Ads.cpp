/*
 * Registers MockCanvas as a component type, the one registration this step makes.
 */
#include "framework/ads/Ads.h"

#include "framework/ads/Networks/MockBehaviour/MockCanvas.h"
#include "platform/TypeRegistry.h"

namespace Tarvo::Ads {

void RegisterTypes() {
    Platform::TypeRegistry::RegisterComponent<Networks::MockBehaviour::MockCanvas>();
}

} // namespace Tarvo::Ads
