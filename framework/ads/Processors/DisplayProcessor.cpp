/*
 * Runs a showing as a coroutine on the frame loop. The routine takes over the request and the unit
 * list, picks a loaded unit and lets SetupUnit pass it the request's anchor if it is a banner.
 * After Show, the unit's State() is the only signal of progress: it is polled until it has left
 * both Loaded and Displayed, and the value found then selects the failure path or the closing path
 * through DoCloseAd.
 */
#include "framework/ads/Processors/DisplayProcessor.h"

#include "framework/ads/AdsMediator.h"
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"

namespace Tarvo::Ads::Processors {

using Log = Logger<AdsMediator>;
using Units::AdUnitState;

namespace {
constexpr const char* NotLoaded = "Ad units not loaded. Request show break";
}

void DisplayProcessor::Show(Placements::AdsPlacement& placement, Requests::AdRequestDataPtr request,
                            Units::UnitListPtr units) {
    // The routine outlives this call, so it gets a link that can be checked again later instead of
    // the reference, and shared ownership of this processor, whose virtual steps it still calls
    // frames later. shared_from_this needs a shared_ptr to own the processor already and throws
    // std::bad_weak_ptr otherwise.
    Loop::StartRoutine(ShowProcess(Placements::PlacementLink(placement), std::move(request), std::move(units),
                                   shared_from_this()));
}

bool DisplayProcessor::SetupUnit(const Units::AdUnitPtr& unit, const Requests::AdRequestDataPtr& request) {
    auto* banner = dynamic_cast<Units::IAnchoredBannerAdUnit*>(unit.get());
    if (banner == nullptr) {
        return true;
    }
    // A null request also casts to null, so a banner without request data takes the error path
    // below, while other kinds of unit have already returned true.
    if (auto* anchorable = dynamic_cast<const Requests::IAdAnchorableRequestData*>(request.get())) {
        banner->SetAnchor(anchorable->Anchor());
        return true;
    }
    if (Log::IsErrorAllowed()) {
        Log::Error("RequestData|Anchor request data not found");
    }
    return false;
}

void DisplayProcessor::DoCloseAd(const Units::AdUnitPtr& unit, Placements::AdsPlacement& placement) {
    auto* rewardedUnit = dynamic_cast<Units::IRewardedVideoAdUnit*>(unit.get());
    auto* rewarded = dynamic_cast<Placements::AdsRewardedVideoPlacement*>(&placement);
    // Both sides must be rewarded: the unit knows the outcome and the placement has the events for
    // it. Any other pairing has nothing to report here.
    if (rewardedUnit == nullptr || rewarded == nullptr) {
        return;
    }
    if (rewardedUnit->IsEarned()) {
        if (Log::IsDebugAllowed()) {
            Log::Debug(placement.Name() + "|Ad rewarded unit earned");
        }
        rewarded->DispatchEarned(rewardedUnit->Reward());
    } else {
        if (Log::IsDebugAllowed()) {
            Log::Debug(placement.Name() + "|Ad rewarded unit skipped");
        }
        rewarded->DispatchSkipped();
    }
}

bool DisplayProcessor::FindLoaded(const Units::UnitList& units, Units::AdUnitPtr& foundUnit) {
    // List order is the priority: with states Loading, Loaded, Loaded the second unit wins.
    for (const auto& unit : units) {
        if (unit->State() == AdUnitState::Loaded) {
            foundUnit = unit;
            return true;
        }
    }
    foundUnit = nullptr;
    return false;
}

Platform::Routine DisplayProcessor::ShowProcess(Placements::PlacementLink link,
                                                Requests::AdRequestDataPtr request, Units::UnitListPtr units,
                                                std::shared_ptr<DisplayProcessor>) {
    auto* placement = link.Get();
    if (placement == nullptr) {
        co_return;
    }
    Units::AdUnitPtr unit;
    if (!FindLoaded(*units, unit)) {
        if (Log::IsErrorAllowed()) {
            Log::Error(placement->Name() + "|" + NotLoaded);
        }
        placement->DispatchFailed(NotLoaded);
        co_return;
    }
    if (Log::IsDebugAllowed()) {
        Log::Debug(placement->Name() + "|Ad unit found. Setup unit with request data and show");
    }
    if (!SetupUnit(unit, request)) {
        co_return;
    }
    placement->DispatchDisplayed(unit->Info());
    if (Log::IsDebugAllowed()) {
        Log::Debug(placement->Name() + "|Ad unit displayed");
    }
    unit->Show();

    // Show may not change the state at once, so this wait covers the frames before the ad appears.
    // A unit that goes straight from Loaded to Error ends this loop and passes the next without
    // waiting.
    while (unit->State() == AdUnitState::Loaded) {
        co_await Platform::WaitForNextFrame{};
    }
    while (unit->State() == AdUnitState::Displayed) {
        co_await Platform::WaitForNextFrame{};
    }
    // Frames may have passed since the first check, so the pointer is fetched from the link again
    // before it is used.
    placement = link.Get();
    if (placement == nullptr) {
        co_return;
    }

    // Read once, so that the checks below judge the same value even if a placement handler changes
    // the unit's state.
    AdUnitState state = unit->State();
    if (state == AdUnitState::Error) {
        if (Log::IsErrorAllowed()) {
            Log::Error(placement->Name() + "|Ad unit error: " + unit->Error());
        }
        placement->DispatchFailed(unit->Error());
        co_return;
    }
    if (state == AdUnitState::Clicked) {
        if (Log::IsDebugAllowed()) {
            Log::Debug(placement->Name() + "|Ad unit clicked");
        }
        placement->DispatchClicked(unit->Info());
    }
    if (state != AdUnitState::Clicked && state != AdUnitState::Closed && Log::IsWarningAllowed()) {
        Log::Warning(placement->Name() + "|Ad unit state not closed or clicked. Current state: " +
                     std::string(Units::ToString(state)));
    }
    DoCloseAd(unit, *placement);
    placement->DispatchClosed();
    if (Log::IsDebugAllowed()) {
        Log::Debug(placement->Name() + "|Ad unit closed");
    }
    unit->Release();
}

} // namespace Tarvo::Ads::Processors
