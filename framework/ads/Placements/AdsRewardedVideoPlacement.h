#pragma once

#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Units/IAdUnit.h"

#include <functional>

namespace Tarvo::Ads::Placements {

// A rewarded video. For one request exactly one of the callbacks runs: earned when the showing ends with the
// reward (before EventClosed), skipped when it ends without the reward or fails.
class AdsRewardedVideoPlacement : public AdsPlacementOf<Units::IRewardedVideoAdUnit> {
public:
    explicit AdsRewardedVideoPlacement(std::string name);

    AdsRewardInfoEvent EventEarned{Platform::NothingHandler<AdsPlacement&, const RewardAdInfoPtr&>()};
    AdsEvent EventSkipped{Platform::NothingHandler<AdsPlacement&>()};

    void Show();
    // Throws "Ad units not loaded" when nothing is loaded; the callbacks stay pending until the next showing
    // settles or the next call replaces them.
    void Show(std::function<void()> earned, std::function<void()> skipped);

    // Used by the display processor when a showing ends.
    void DispatchEarned(const RewardAdInfoPtr& info);
    void DispatchSkipped();

private:
    void OnEventFailed(AdsPlacement& placement, const std::string& error);
    // Takes both callbacks, so that neither can run twice for one request.
    void TakeCallbacks(std::function<void()>& earned, std::function<void()>& skipped);

    std::function<void()> _earned;
    std::function<void()> _skipped;
    bool _failureSubscribed = false;
};

} // namespace Tarvo::Ads::Placements
