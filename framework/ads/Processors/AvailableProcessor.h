#pragma once

#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Units/IAdUnit.h"

namespace Tarvo::Ads::Processors {

// Keeps one placement's fetched flag in step with its units: fetched on the change to "one is loaded",
// no fill on the change back, nothing while the state holds.
class AvailableProcessor {
public:
    AvailableProcessor(Placements::AdsPlacement& placement, Units::UnitListPtr units)
        : _placement(placement), _units(std::move(units)) {}

    void UpdateFetchedState();

private:
    [[nodiscard]] bool FindLoaded() const;

    Placements::PlacementLink _placement;
    Units::UnitListPtr _units;
};

} // namespace Tarvo::Ads::Processors
