/*
 * Lets one pointer type, AdRequestDataPtr, carry the data of any kind of request. Each interface
 * adds one ability, and a reader finds out by dynamic_cast whether the data has it, as
 * DisplayProcessor does for the anchor.
 */
#pragma once
// The data that travels with a show request. Interstitial and rewarded requests carry none.

#include "framework/ads/AdAnchor.h"

#include <memory>

namespace Tarvo::Ads::Requests {

class IAdRequestData {
public:
    virtual ~IAdRequestData() = default;
};

class IAdAnchorableRequestData : public virtual IAdRequestData {
public:
    [[nodiscard]] virtual AdAnchor Anchor() const = 0;
};

class IAdUpdateFrequencyRequestData : public virtual IAdRequestData {
public:
    // Seconds.
    [[nodiscard]] virtual float UpdateFrequency() const = 0;
};

// Both interfaces derive virtually from IAdRequestData, so this class holds a single base and
// converts to AdRequestDataPtr without ambiguity.
class AdBannerRequestData final : public IAdAnchorableRequestData, public IAdUpdateFrequencyRequestData {
public:
    AdBannerRequestData(AdAnchor anchor, float updateFrequency)
        : _anchor(anchor), _updateFrequency(updateFrequency) {}
    [[nodiscard]] AdAnchor Anchor() const override { return _anchor; }
    [[nodiscard]] float UpdateFrequency() const override { return _updateFrequency; }

private:
    AdAnchor _anchor;
    float _updateFrequency;
};

using AdRequestDataPtr = std::shared_ptr<const IAdRequestData>;

} // namespace Tarvo::Ads::Requests
