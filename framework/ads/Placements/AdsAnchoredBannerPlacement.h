#pragma once

#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Requests/AdRequestData.h"
#include "framework/ads/Units/IAdUnit.h"

#include <array>

namespace Tarvo::Ads::Placements {

class AdsAnchoredBannerPlacement : public AdsPlacementOf<Units::IAnchoredBannerAdUnit> {
public:
    // updateFrequency: seconds one banner stays up (at least the banner processor's minimum).
    AdsAnchoredBannerPlacement(std::string name, float updateFrequency);

    // Accepted whether or not a banner is loaded: the banner processor waits for one and keeps rotating
    // banners until Hide.
    void Show(AdAnchor anchor);
    void Hide();

private:
    float _updateFrequency;
    // The request data of each anchor, made on its first show: the records never change, so a banner shown
    // again (at the start of every level, say) allocates nothing.
    std::array<Requests::AdRequestDataPtr, 2> _requests;
};

} // namespace Tarvo::Ads::Placements
