#pragma once
// Keeps a banner on screen for as long as the banner placement is shown, replacing it every
// max(MinUpdateFrequency, UpdateFrequency) seconds of game time, until Hide.
//
// Two rules keep the rotation sound whatever order the routines of a frame resume in: the process issues at
// most one show request per frame (the placement's fetched flag is refreshed only once per frame, so a stale
// flag must not turn into a loop of failing requests within the frame), and the close of an old showing
// empties the current-banner slot only while the slot still holds that showing's banner.

#include "framework/ads/Processors/DisplayProcessor.h"

namespace Tarvo::Ads::Processors {

class AnchoredRepeatedDisplayProcessor : public DisplayProcessor {
public:
    // Least time in seconds that one banner stays up.
    static constexpr std::int32_t MinUpdateFrequency = 30;

    // Starts a repeating process; one already running is not stopped.
    void Show(Placements::AdsPlacement& placement, Requests::AdRequestDataPtr request,
              Units::UnitListPtr units) override;
    void Hide();
    // The banner placement should be on screen.
    [[nodiscard]] bool IsActive() const noexcept { return _isActive; }
    // The banner currently set up for display, if any.
    [[nodiscard]] const std::shared_ptr<Units::IAnchoredBannerAdUnit>& CurrentUnit() const noexcept {
        return _unit;
    }

protected:
    bool SetupUnit(const Units::AdUnitPtr& unit, const Requests::AdRequestDataPtr& request) override;
    void DoCloseAd(const Units::AdUnitPtr& unit, Placements::AdsPlacement& placement) override;

private:
    Platform::Routine RepeatProcess(Placements::PlacementLink placement, Requests::AdRequestDataPtr request,
                                    Units::UnitListPtr units, std::shared_ptr<DisplayProcessor> keepAlive);

    std::shared_ptr<Units::IAnchoredBannerAdUnit> _unit;
    float _timeRemaining = 0;
    bool _isActive = false;
};

} // namespace Tarvo::Ads::Processors
