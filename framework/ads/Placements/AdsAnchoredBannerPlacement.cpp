#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"

#include "framework/ads/AdsMediator.h"
#include "framework/ads/Requests/AdRequestData.h"
#include "framework/core/Service.h"

namespace Tarvo::Ads::Placements {

AdsAnchoredBannerPlacement::AdsAnchoredBannerPlacement(std::string name, float updateFrequency)
    : AdsPlacementOf(std::move(name)), _updateFrequency(updateFrequency) {
    RegisterWithMediator();
}

void AdsAnchoredBannerPlacement::Show(AdAnchor anchor) {
    Service<AdsMediator>::Instance().Show(
        *this, std::make_shared<Requests::AdBannerRequestData>(anchor, _updateFrequency));
}

void AdsAnchoredBannerPlacement::Hide() {
    Service<AdsMediator>::Instance().Hide(*this);
}

} // namespace Tarvo::Ads::Placements
