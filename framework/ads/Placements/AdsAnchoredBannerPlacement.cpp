/*
 * Forwards banner shows and hides to the mediator, handing over a request record that carries the
 * edge and the update frequency. Nothing is checked here, not even whether a banner is fetched.
 */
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
    // Slot 0 is Top, slot 1 any other anchor. Taken by reference so that the assignment below
    // fills the cache.
    Requests::AdRequestDataPtr& request = _requests[anchor == AdAnchor::Top ? 0 : 1];
    if (!request) {
        request = std::make_shared<Requests::AdBannerRequestData>(anchor, _updateFrequency);
    }
    Service<AdsMediator>::Instance().Show(*this, request);
}

void AdsAnchoredBannerPlacement::Hide() {
    Service<AdsMediator>::Instance().Hide(*this);
}

} // namespace Tarvo::Ads::Placements
