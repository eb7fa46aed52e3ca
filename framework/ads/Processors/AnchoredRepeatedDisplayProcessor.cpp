/*
 * Rotates banners from a routine that runs across frames. Show sets the active flag and starts
 * RepeatProcess, where each round has the base class show a banner, counts down, hides it and
 * begins again. SetupUnit fills the current-banner slot and DoCloseAd empties it, and the loop
 * reads the slot to learn whether its showing still stands. Hide clears the flag, which the loop
 * checks at the top of each round.
 */
#include "framework/ads/Processors/AnchoredRepeatedDisplayProcessor.h"

#include "framework/ads/AdsMediator.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "platform/Time.h"

#include <algorithm>
#include <sstream>

namespace Tarvo::Ads::Processors {

using Log = Logger<AdsMediator>;

void AnchoredRepeatedDisplayProcessor::Show(Placements::AdsPlacement& placement,
                                            Requests::AdRequestDataPtr request, Units::UnitListPtr units) {
    _isActive = true;
    // The placement goes in as a link because it may be destroyed between frames. Passing
    // shared_from_this keeps the processor alive while the routine uses its members, so the
    // processor must be owned by a shared_ptr.
    Loop::StartRoutine(RepeatProcess(Placements::PlacementLink(placement), std::move(request),
                                     std::move(units), shared_from_this()));
}

void AnchoredRepeatedDisplayProcessor::Hide() {
    // Cleared before the banner is hidden, so a round that follows stops instead of requesting
    // another one.
    _isActive = false;
    if (_unit) {
        _unit->Hide();
    }
}

bool AnchoredRepeatedDisplayProcessor::SetupUnit(const Units::AdUnitPtr& unit,
                                                 const Requests::AdRequestDataPtr& request) {
    // The slot is filled before the base class sets the unit up; a unit that is no anchored banner
    // leaves it null.
    _unit = std::dynamic_pointer_cast<Units::IAnchoredBannerAdUnit>(unit);
    return DisplayProcessor::SetupUnit(unit, request);
}

// The slot and the unit are compared as IAdUnit pointers, since pointers to different interfaces
// of one object can hold different addresses.
void AnchoredRepeatedDisplayProcessor::DoCloseAd(const Units::AdUnitPtr& unit,
                                                 Placements::AdsPlacement& placement) {
    DisplayProcessor::DoCloseAd(unit, placement);
    // The slot may already hold the next showing's banner.
    if (_unit && static_cast<Units::IAdUnit*>(_unit.get()) == unit.get()) {
        _unit.reset();
    }
}

Platform::Routine AnchoredRepeatedDisplayProcessor::RepeatProcess(Placements::PlacementLink link,
                                                                  Requests::AdRequestDataPtr request,
                                                                  Units::UnitListPtr units,
                                                                  std::shared_ptr<DisplayProcessor>) {
    auto* placement = link.Get();
    if (placement == nullptr) {
        co_return;
    }
    // Copied, so that logging does not depend on the placement still existing.
    const std::string name = placement->Name();
    if (Log::IsDebugAllowed()) {
        Log::Debug(name + "|Start repeating process");
    }
    long lastRequestFrame = -1;
    for (;;) {
        // Looked up again every round, because the placement may have gone during a wait.
        placement = link.Get();
        if (placement == nullptr) {
            co_return;
        }
        if (!_isActive) {
            if (Log::IsDebugAllowed()) {
                Log::Debug(name + "|Stop repeating process");
            }
            co_return;
        }
        // If a request in frame 500 leaves the slot empty, the loop is back here still in frame
        // 500 and waits for frame 501 before it asks again.
        if (!placement->IsFetched() || Platform::Time::FrameCount() == lastRequestFrame) {
            co_await Platform::WaitForNextFrame{};
            continue;
        }
        if (Log::IsDebugAllowed()) {
            Log::Debug(name + "|Request show unit");
        }
        lastRequestFrame = Platform::Time::FrameCount();
        // The qualified call reaches the base class's single showing; a plain Show would start
        // another repeating process.
        DisplayProcessor::Show(*placement, request, units);

        _timeRemaining = static_cast<float>(MinUpdateFrequency);
        if (auto* frequency = dynamic_cast<const Requests::IAdUpdateFrequencyRequestData*>(request.get())) {
            // A frequency of 10 gives 30 seconds and 45 gives 45. A null request, or one without a
            // frequency, keeps the minimum.
            _timeRemaining = std::max(_timeRemaining, frequency->UpdateFrequency());
        }
        if (Log::IsDebugAllowed()) {
            std::ostringstream seconds;
            seconds << _timeRemaining;
            Log::Debug(name + "|Wait " + seconds.str() + " seconds for update ad unit");
        }
        // A banner whose showing failed is left to its network; it is not waited for.
        while (_timeRemaining > 0 && _unit && _unit->State() != Units::AdUnitState::Error) {
            // The wait also ends early once the slot is emptied, for instance when the banner
            // closes after Hide.
            co_await Platform::WaitForNextFrame{};
            _timeRemaining -= Platform::Time::DeltaTime();
        }
        if (Log::IsDebugAllowed()) {
            Log::Debug(name + "|Request hide unit");
        }
        if (!_unit) {
            continue;
        }
        if (_unit->State() == Units::AdUnitState::Error) {
            // Dropped without hiding, so the next round does not read this banner's error state as
            // its own.
            _unit.reset();
            continue;
        }
        _unit->Hide();
        // Checked again because the close may have emptied the slot during the call; if it has
        // not, the loop gives it a frame.
        if (_unit) {
            co_await Platform::WaitForNextFrame{};
        }
    }
}

} // namespace Tarvo::Ads::Processors
