/*
 * Drives one SDK rewarded ad and records whether the user earned its reward. Load makes a new ad
 * object, Show clears the earned flag and presents the ad, and the SDK's reward callback sets the
 * flag again and fills in the reward if none is held. The flag thus belongs to the latest show,
 * while the reward record outlives shows and loads.
 */
#include "framework/admob/RewardedUnit.h"

#include <cmath>
#include <limits>

namespace Tarvo::AdMob {

using Platform::Delegate;
using Platform::Sdk::AdError;

RewardedUnit::~RewardedUnit() {
    DisposeInstance();
}

void RewardedUnit::Initialize() {
    _instance->OnAdClosed.Add(Delegate<void()>::Bind<&RewardedUnit::OnAdClosed>(this));
    _instance->OnAdLoaded.Add(Delegate<void()>::Bind<&RewardedUnit::OnAdLoaded>(this));
    _instance->OnAdFailedToLoad.Add(
        Delegate<void(const AdError&)>::Bind<&RewardedUnit::OnAdFailedToLoad>(this));
    _instance->OnAdFailedToShow.Add(
        Delegate<void(const AdError&)>::Bind<&RewardedUnit::OnAdFailedToShow>(this));
    _instance->OnUserEarnedReward.Add(
        Delegate<void(const Platform::Sdk::Reward&)>::Bind<&RewardedUnit::OnEarnedReward>(this));
    _instance->OnAdOpening.Add(Delegate<void()>::Bind<&RewardedUnit::OnAdDisplayed>(this));
}

void RewardedUnit::Unsubscribe() {
    _instance->OnAdClosed.Remove(Delegate<void()>::Bind<&RewardedUnit::OnAdClosed>(this));
    _instance->OnAdLoaded.Remove(Delegate<void()>::Bind<&RewardedUnit::OnAdLoaded>(this));
    _instance->OnAdFailedToLoad.Remove(
        Delegate<void(const AdError&)>::Bind<&RewardedUnit::OnAdFailedToLoad>(this));
    _instance->OnAdFailedToShow.Remove(
        Delegate<void(const AdError&)>::Bind<&RewardedUnit::OnAdFailedToShow>(this));
    _instance->OnUserEarnedReward.Remove(
        Delegate<void(const Platform::Sdk::Reward&)>::Bind<&RewardedUnit::OnEarnedReward>(this));
    _instance->OnAdOpening.Remove(Delegate<void()>::Bind<&RewardedUnit::OnAdDisplayed>(this));
}

void RewardedUnit::OnEarnedReward(const Platform::Sdk::Reward& reward) {
    Log("is earned");
    _isEarned = true;
    // A reward put in through SetReward also counts as held, so the SDK's amount and type are then
    // ignored. Setting an empty pointer lets the next callback fill it again.
    if (!_reward) {
        // The amount is truncated toward zero to a whole number (clamped to the 32-bit range).
        double amount = std::trunc(reward.amount);
        constexpr double low = std::numeric_limits<std::int32_t>::min();
        constexpr double high = std::numeric_limits<std::int32_t>::max();
        // NaN is tested first because std::clamp would hand it back unchanged. An amount of 2.9
        // ends as 2, and 5000000000 ends as 2147483647.
        amount = std::isnan(amount) ? 0.0 : std::clamp(amount, low, high);
        _reward = std::make_shared<Ads::DefaultRewardAdInfo>(amount, reward.type);
    }
}

bool RewardedUnit::Load(const Platform::Sdk::AdRequest& request) {
    SetInstance(std::make_unique<Platform::Sdk::RewardedAd>(Key()));
    Log("is loading");
    SetState(Ads::Units::AdUnitState::Loading);
    _instance->LoadAd(request);
    return true;
}

void RewardedUnit::Show() {
    // Cleared even when there is no instance to show, so an earlier reward is not taken for this
    // show's.
    _isEarned = false;
    Log("is showing");
    if (_instance) {
        _instance->Show();
    }
}

void RewardedUnit::Release() {
    AdmobUnitOf::Release();
    // A rewarded ad is not destroyed, only let go of.
    DisposeInstance();
}

} // namespace Tarvo::AdMob
