#pragma once
// The game's three ad placements, built (and so registered with the mediator) in this order.

#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "game/Services/InterstitialPlacement.h"

#include <memory>

namespace Sources::Core {

class Ads {
public:
    static constexpr float BannerUpdateFrequency = 30;
    static constexpr float InterstitialFrequencyCapping = 60;

    Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;
    ~Ads();

    // Runs along the bottom of the screen for the whole run.
    [[nodiscard]] Tarvo::Ads::Placements::AdsAnchoredBannerPlacement& Banner() const noexcept {
        return *_banner;
    }
    // Buys four more steps when the steps are over.
    [[nodiscard]] Tarvo::Ads::Placements::AdsRewardedVideoPlacement& Rewarded() const noexcept {
        return *_rewarded;
    }
    // Shown when the player leaves the victory screen.
    [[nodiscard]] InterstitialPlacement& Interstitial() const noexcept { return *_interstitial; }

private:
    std::unique_ptr<Tarvo::Ads::Placements::AdsAnchoredBannerPlacement> _banner;
    std::unique_ptr<Tarvo::Ads::Placements::AdsRewardedVideoPlacement> _rewarded;
    std::unique_ptr<InterstitialPlacement> _interstitial;
};

} // namespace Sources::Core
