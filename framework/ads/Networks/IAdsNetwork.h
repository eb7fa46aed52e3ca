#pragma once

#include "framework/ads/UnitType.h"
#include "framework/ads/Units/IAdUnit.h"

#include <memory>

namespace Tarvo::Ads::Networks {

// The units of one outside ad service, kept loaded in the background.
class IAdsNetwork {
public:
    virtual ~IAdsNetwork() = default;

    // The network has finished its start-up.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // The network can supply units; the mediator takes units only from valid networks.
    [[nodiscard]] virtual bool IsValid() const = 0;
    // Begins the start-up and returns at once; it ends, frames later, by setting IsInitialized.
    virtual void Initialize(bool trackingConsent, bool purchasedDisableUnits) = 0;
    virtual void DisableUnits() = 0;
    [[nodiscard]] virtual bool IsSupported(const UnitType& type) const = 0;
    // The same unit objects on every call, in the network's own order.
    [[nodiscard]] virtual const Units::UnitList& GetUnits(const UnitType& type) const = 0;
};

using AdsNetworkPtr = std::shared_ptr<IAdsNetwork>;

} // namespace Tarvo::Ads::Networks
