#pragma once

#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Units/IAdUnit.h"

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
};

} // namespace Tarvo::Ads::Placements
