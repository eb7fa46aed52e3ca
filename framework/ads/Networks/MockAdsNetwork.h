#pragma once
// A stand-in network for development builds: one unit per kind, shown as plain buttons over the app
// (the "MockAdsNetworkCanvas" template), so that placements and game flows can be tried without an ad
// service. The mediator uses it in place of every registered network when asked to in a development build.

#include "framework/ads/Networks/IAdsNetwork.h"
#include "framework/ads/Networks/MockBehaviour/MockCanvas.h"
#include "platform/Ref.h"

#include <utility>
#include <vector>

namespace Tarvo::Ads::Networks {

class MockAdsNetwork final : public IAdsNetwork {
public:
    [[nodiscard]] bool IsInitialized() const override { return _isInitialized; }
    [[nodiscard]] bool IsValid() const override { return _isValid; }
    // Initialized before it returns; both flags are ignored.
    void Initialize(bool trackingConsent, bool purchasedDisableUnits) override;
    void DisableUnits() override {}
    [[nodiscard]] bool IsSupported(const UnitType& type) const override;
    [[nodiscard]] const Units::UnitList& GetUnits(const UnitType& type) const override;

    [[nodiscard]] MockBehaviour::MockCanvas* Canvas() const noexcept { return _canvas.Get(); }

private:
    std::vector<std::pair<UnitType, Units::UnitList>> _units;
    Platform::Ref<MockBehaviour::MockCanvas> _canvas;
    bool _isInitialized = false;
    bool _isValid = false;
};

} // namespace Tarvo::Ads::Networks
