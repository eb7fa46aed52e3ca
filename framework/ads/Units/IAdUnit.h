#pragma once
// The unit interfaces: one ad unit of a network, in the three kinds the mediator files them by. The kinds
// derive virtually from IAdUnit so that a network's unit class can implement its base and its kind.

#include "framework/ads/AdAnchor.h"
#include "framework/ads/AdInfo.h"
#include "framework/ads/Units/AdUnitState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Ads::Units {

class IAdUnit {
public:
    virtual ~IAdUnit() = default;

    [[nodiscard]] virtual AdUnitState State() const = 0;
    // The message of the last failure; meaningful only in state Error.
    [[nodiscard]] virtual const std::string& Error() const = 0;
    // Fixed when the unit is built.
    [[nodiscard]] virtual AdInfoPtr Info() const = 0;
    // Puts the loaded ad on screen.
    virtual void Show() = 0;
    // Gives up the ad after a showing has ended.
    virtual void Release() = 0;
};

class IRewardedVideoAdUnit : public virtual IAdUnit {
public:
    static constexpr std::string_view FullName = "Tarvo.Ads.Units.IRewardedVideoAdUnit";

    // The user earned the reward during the current showing.
    [[nodiscard]] virtual bool IsEarned() const = 0;
    [[nodiscard]] virtual RewardAdInfoPtr Reward() const = 0;
    virtual void SetReward(RewardAdInfoPtr reward) = 0;
};

class IAnchoredBannerAdUnit : public virtual IAdUnit {
public:
    static constexpr std::string_view FullName = "Tarvo.Ads.Units.IAnchoredBannerAdUnit";

    virtual void SetAnchor(AdAnchor anchor) = 0;
    // Takes the banner off screen; the state becomes Closed.
    virtual void Hide() = 0;
};

// Marks full-screen interstitial units.
class IInterstitialAdUnit : public virtual IAdUnit {
public:
    static constexpr std::string_view FullName = "Tarvo.Ads.Units.IInterstitialAdUnit";
};

using AdUnitPtr = std::shared_ptr<IAdUnit>;
// A kind's units as the mediator keeps them: one list object per kind, shared with every tracker and show
// request of the kind, which see later additions.
using UnitList = std::vector<AdUnitPtr>;
using UnitListPtr = std::shared_ptr<UnitList>;

} // namespace Tarvo::Ads::Units
