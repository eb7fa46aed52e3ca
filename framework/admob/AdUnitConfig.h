#pragma once

#include "platform/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvo::AdMob {

// One configured ad unit.
struct AdUnitConfig {
    // Shown in log lines.
    std::string name;
    // The ad service's ad-unit identifier.
    std::string unitKey;
    // Orders loading (lowest first) and is reported as the unit's floor.
    std::int32_t priceFloor = 0;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "name", name);
        Platform::Field(v, "unitKey", unitKey);
        Platform::Field(v, "priceFloor", priceFloor);
    }
};

// The ad units of one platform.
struct PlatformConfig {
    std::vector<AdUnitConfig> interstitialUnits;
    std::vector<AdUnitConfig> bannerUnits;
    std::vector<AdUnitConfig> rewardedUnits;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "interstitialUnits", interstitialUnits);
        Platform::Field(v, "bannerUnits", bannerUnits);
        Platform::Field(v, "rewardedUnits", rewardedUnits);
    }
};

} // namespace Tarvo::AdMob
