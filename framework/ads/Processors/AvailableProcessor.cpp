/*
 * Compares the units' states with the placement's fetched flag and dispatches only on a change, so
 * repeated checks with the same result raise no events.
 */
#include "framework/ads/Processors/AvailableProcessor.h"

namespace Tarvo::Ads::Processors {

void AvailableProcessor::UpdateFetchedState() {
    auto* placement = _placement.Get();
    if (placement == nullptr) {
        return;
    }
    bool loaded = FindLoaded();
    if (loaded && !placement->IsFetched()) {
        placement->DispatchFetched();
    } else if (!loaded && placement->IsFetched()) {
        placement->DispatchNoFill();
    }
}

// One loaded unit is enough; an empty list counts as not loaded.
bool AvailableProcessor::FindLoaded() const {
    for (const auto& unit : *_units) {
        if (unit->State() == Units::AdUnitState::Loaded) {
            return true;
        }
    }
    return false;
}

} // namespace Tarvo::Ads::Processors
