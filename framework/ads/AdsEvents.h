#pragma once
// The callback types of the placements' and the mediator's events. Every such event starts with one handler
// that does nothing, so that raising never needs an emptiness test.

#include "framework/ads/AdInfo.h"
#include "platform/Event.h"

#include <string>

namespace Tarvo::Ads {

namespace Placements {
class AdsPlacement;
}

using AdsEventHandler = Platform::Delegate<void(Placements::AdsPlacement&)>;
using AdsInfoEventHandler = Platform::Delegate<void(Placements::AdsPlacement&, const AdInfoPtr&)>;
using AdsErrorEventHandler = Platform::Delegate<void(Placements::AdsPlacement&, const std::string&)>;
using AdsRewardInfoEventHandler = Platform::Delegate<void(Placements::AdsPlacement&, const RewardAdInfoPtr&)>;

using AdsEvent = Platform::Event<Placements::AdsPlacement&>;
using AdsInfoEvent = Platform::Event<Placements::AdsPlacement&, const AdInfoPtr&>;
using AdsErrorEvent = Platform::Event<Placements::AdsPlacement&, const std::string&>;
using AdsRewardInfoEvent = Platform::Event<Placements::AdsPlacement&, const RewardAdInfoPtr&>;

} // namespace Tarvo::Ads
