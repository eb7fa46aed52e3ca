#pragma once
// Runs one showing of a unit from start to end: picks the first loaded unit, prepares it with the request
// data, shows it, follows its state once per frame and reports each step through the placement. For one
// showing a placement sees: failed (nothing loaded); or displayed, then failed (the unit's error); or
// displayed, clicked (when opened), earned or skipped (rewarded only), closed.

#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Requests/AdRequestData.h"
#include "framework/ads/Units/IAdUnit.h"
#include "platform/Routine.h"

#include <memory>

namespace Tarvo::Ads::Processors {

class DisplayProcessor : public std::enable_shared_from_this<DisplayProcessor> {
public:
    DisplayProcessor() = default;
    DisplayProcessor(const DisplayProcessor&) = delete;
    DisplayProcessor& operator=(const DisplayProcessor&) = delete;
    virtual ~DisplayProcessor() = default;

    // Starts a showing on the frame loop; its first step runs before this returns. `units` is the mediator's
    // live list of the placement's kind; it is read, never changed.
    virtual void Show(Placements::AdsPlacement& placement, Requests::AdRequestDataPtr request,
                      Units::UnitListPtr units);

protected:
    // Prepares the unit for the request; false ends the showing without any event.
    virtual bool SetupUnit(const Units::AdUnitPtr& unit, const Requests::AdRequestDataPtr& request);
    // The closing step of a showing that did not fail: reports a rewarded unit's outcome.
    virtual void DoCloseAd(const Units::AdUnitPtr& unit, Placements::AdsPlacement& placement);

    Platform::Routine ShowProcess(Placements::PlacementLink placement, Requests::AdRequestDataPtr request,
                                  Units::UnitListPtr units, std::shared_ptr<DisplayProcessor> keepAlive);
    [[nodiscard]] static bool FindLoaded(const Units::UnitList& units, Units::AdUnitPtr& foundUnit);
};

} // namespace Tarvo::Ads::Processors
