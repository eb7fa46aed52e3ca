/*
 * Creates the three placements and owns them, giving the banner and the interstitial their
 * intervals.
 */
#include "game/Services/Ads.h"

namespace Sources::Core {

Ads::Ads()
    : _banner(std::make_unique<Tarvo::Ads::Placements::AdsAnchoredBannerPlacement>("banner",
                                                                                   BannerUpdateFrequency)),
      _rewarded(std::make_unique<Tarvo::Ads::Placements::AdsRewardedVideoPlacement>("rewarded")),
      _interstitial(std::make_unique<InterstitialPlacement>("interstitial", InterstitialFrequencyCapping)) {}

// Members are destroyed in reverse order of declaration: the interstitial first, the banner last.
Ads::~Ads() = default;

} // namespace Sources::Core
