#pragma once

#include "framework/admob/AdmobUnit.h"

namespace Tarvo::AdMob {

// A full-screen interstitial. It stays Loaded after Show() until the SDK reports the opening.
class InterstitialUnit final : public AdmobUnitOf<Platform::Sdk::InterstitialAd>,
                               public Ads::Units::IInterstitialAdUnit {
public:
    using AdmobUnitOf::AdmobUnitOf;
    ~InterstitialUnit() override;

    bool Load(const Platform::Sdk::AdRequest& request) override;
    void Show() override;
    void Release() override;

protected:
    void Initialize() override;
    void Unsubscribe() override;
};

} // namespace Tarvo::AdMob
