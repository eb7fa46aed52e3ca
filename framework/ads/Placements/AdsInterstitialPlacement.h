#pragma once

#include "framework/ads/AdsClock.h"
#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Units/IAdUnit.h"

#include <functional>

namespace Tarvo::Ads::Placements {

// An interstitial with frequency capping: after one closes, the next may show only frequencyCapping seconds
// later. A failed showing starts no new interval. A subclass that overrides Show() should bring the other
// overload back into scope (using AdsInterstitialPlacement::Show).
class AdsInterstitialPlacement : public AdsPlacementOf<Units::IInterstitialAdUnit> {
public:
    AdsInterstitialPlacement(std::string name, float frequencyCapping);

    // At least the capping has passed since the last interstitial closed.
    [[nodiscard]] bool IsAvailable() const override;
    // Shows when available and fetched; otherwise does nothing at all.
    virtual void Show();
    // Throws "Ad units not available" when capped and "Ad units not loaded" when nothing is loaded; otherwise
    // shows through Show() and calls completed once the showing ends, however it ends.
    virtual void Show(std::function<void()> completed);

private:
    void OnClosed(AdsPlacement& placement);
    void OnFailed(AdsPlacement& placement, const std::string& error);

    float _frequencyCapping;
    double _lastDisplayedTime = AdsClock::Earliest;
    std::function<void()> _completed;
};

} // namespace Tarvo::Ads::Placements
