#pragma once

#include "framework/admob/AdmobUnit.h"

namespace Tarvo::AdMob {

// A rewarded video. It stays Loaded after Show() until the SDK reports the opening; Reward keeps the first
// reward the unit ever received.
class RewardedUnit final : public AdmobUnitOf<Platform::Sdk::RewardedAd>,
                           public Ads::Units::IRewardedVideoAdUnit {
public:
    using AdmobUnitOf::AdmobUnitOf;
    ~RewardedUnit() override;

    [[nodiscard]] bool IsEarned() const override { return _isEarned; }
    [[nodiscard]] Ads::RewardAdInfoPtr Reward() const override { return _reward; }
    void SetReward(Ads::RewardAdInfoPtr reward) override { _reward = std::move(reward); }

    bool Load(const Platform::Sdk::AdRequest& request) override;
    void Show() override;
    void Release() override;

protected:
    void Initialize() override;
    void Unsubscribe() override;
    void OnEarnedReward(const Platform::Sdk::Reward& reward);

private:
    bool _isEarned = false;
    Ads::RewardAdInfoPtr _reward;
};

} // namespace Tarvo::AdMob
