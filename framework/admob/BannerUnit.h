#pragma once

#include "framework/admob/AdmobUnit.h"
#include "platform/Event.h"

namespace Tarvo::AdMob {

// A banner view, loaded off screen and shown at the anchor's edge. For a banner the SDK's opening event
// means the user tapped it.
class BannerUnit final : public AdmobUnitOf<Platform::Sdk::BannerView>,
                         public Ads::Units::IAnchoredBannerAdUnit {
public:
    using AdmobUnitOf::AdmobUnitOf;
    ~BannerUnit() override;

    // The user opened the banner.
    Platform::Event<> EventClicked{Platform::NothingHandler<>()};

    bool Load(const Platform::Sdk::AdRequest& request) override;
    void Show() override;
    void Release() override;
    void SetAnchor(Ads::AdAnchor anchor) override;
    void Hide() override;

protected:
    void Initialize() override;
    void Unsubscribe() override;
    void OnAdClicked() override;
};

} // namespace Tarvo::AdMob
