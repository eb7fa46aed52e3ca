/*
 * Builds the mock canvas and one unit of each kind, then answers lookups by unit type from that
 * small list. Initialize fills the list; before it runs, no type is supported and GetUnits returns
 * an empty list.
 */
#include "framework/ads/Networks/MockAdsNetwork.h"

#include "framework/ads/AdsMediator.h"
#include "framework/ads/Networks/MockAdUnit.h"
#include "framework/core/Logger.h"
#include "platform/Assets.h"
#include "platform/Instantiate.h"
#include "platform/Template.h"

namespace Tarvo::Ads::Networks {

void MockAdsNetwork::Initialize(bool, bool) {
    _isInitialized = true;
    _isValid = true;
    if (auto canvasTemplate = Platform::Assets::Load<Platform::Template>("MockAdsNetworkCanvas")) {
        _canvas = Platform::Instantiate<MockBehaviour::MockCanvas>(*canvasTemplate);
    }
    // Covers both a template that did not load and one without the component. The units are still
    // created with an empty reference, so the network reports the same supported types either way.
    if (!_canvas) {
        Logger<AdsMediator>::Error("MockAdsNetworkCanvas has no MockCanvas; mock ads are not drawn");
    }
    // Entries are keyed by interface, not by mock class, because placements ask with the interface
    // type.
    _units.emplace_back(UnitType::Of<Units::IAnchoredBannerAdUnit>(),
                        Units::UnitList{std::make_shared<MockAnchoredAdUnit>(_canvas)});
    _units.emplace_back(UnitType::Of<Units::IRewardedVideoAdUnit>(),
                        Units::UnitList{std::make_shared<MockRewardedVideo>(_canvas)});
    _units.emplace_back(UnitType::Of<Units::IInterstitialAdUnit>(),
                        Units::UnitList{std::make_shared<MockInterstitial>(_canvas)});
    if (auto* canvas = _canvas.Get()) {
        canvas->HideFullscreen();
        canvas->HideAnchored();
    }
}

bool MockAdsNetwork::IsSupported(const UnitType& type) const {
    for (const auto& entry : _units) {
        if (entry.first == type) {
            return true;
        }
    }
    return false;
}

const Units::UnitList& MockAdsNetwork::GetUnits(const UnitType& type) const {
    for (const auto& entry : _units) {
        if (entry.first == type) {
            return entry.second;
        }
    }
    // The result is a reference, so the empty list has to outlive the call.
    static const Units::UnitList none;
    return none;
}

} // namespace Tarvo::Ads::Networks
