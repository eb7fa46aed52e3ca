/*
 * Makes the network's configuration asset type known to the platform's type registry.
 */
#include "framework/admob/AdMob.h"

#include "framework/admob/AdMobNetwork.h"
#include "platform/TypeRegistry.h"

namespace Tarvo::AdMob {

void RegisterTypes() {
    Platform::TypeRegistry::RegisterDataAsset<AdMobNetwork>();
}

} // namespace Tarvo::AdMob
