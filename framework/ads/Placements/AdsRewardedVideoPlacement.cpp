/*
 * Shows rewarded videos through the mediator and settles each request with one of two callbacks.
 * Show stores the pair; the end of the showing arrives as DispatchEarned, DispatchSkipped or the
 * failed event, and each of these takes both callbacks and runs at most one.
 */
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"

#include "framework/ads/AdsMediator.h"
#include "framework/core/Service.h"

#include "framework/core/Exceptions.h"

namespace Tarvo::Ads::Placements {

AdsRewardedVideoPlacement::AdsRewardedVideoPlacement(std::string name) : AdsPlacementOf(std::move(name)) {
    RegisterWithMediator();
}

void AdsRewardedVideoPlacement::Show() {
    // Replaces any pending callbacks with empty ones, so only the events report the outcome.
    Show(nullptr, nullptr);
}

void AdsRewardedVideoPlacement::Show(std::function<void()> earned, std::function<void()> skipped) {
    // One subscription serves every request: a further one would only find the callbacks already taken.
    if (!_failureSubscribed) {
        EventFailed.Add(AdsErrorEventHandler::Bind<&AdsRewardedVideoPlacement::OnEventFailed>(this));
        _failureSubscribed = true;
    }
    _earned = std::move(earned);
    _skipped = std::move(skipped);
    if (!IsFetched()) {
        throw InvalidOperationError("Ad units not loaded");
    }
    Service<AdsMediator>::Instance().Show(*this, nullptr);
}

void AdsRewardedVideoPlacement::TakeCallbacks(std::function<void()>& earned, std::function<void()>& skipped) {
    earned = std::move(_earned);
    skipped = std::move(_skipped);
    // A moved-from std::function has an unspecified value, so both are emptied explicitly.
    _earned = nullptr;
    _skipped = nullptr;
}

void AdsRewardedVideoPlacement::DispatchEarned(const RewardAdInfoPtr& info) {
    // Event handlers run before the request's own callback, as they do in DispatchSkipped.
    EventEarned.Raise(*this, info);
    std::function<void()> earned, skipped;
    TakeCallbacks(earned, skipped);
    if (earned) {
        earned();
    }
}

void AdsRewardedVideoPlacement::DispatchSkipped() {
    EventSkipped.Raise(*this);
    std::function<void()> earned, skipped;
    TakeCallbacks(earned, skipped);
    if (skipped) {
        skipped();
    }
}

void AdsRewardedVideoPlacement::OnEventFailed(AdsPlacement&, const std::string&) {
    std::function<void()> earned, skipped;
    TakeCallbacks(earned, skipped);
    // A failure counts as skipped for the caller, but EventSkipped is not raised for it.
    if (skipped) {
        skipped();
    }
}

} // namespace Tarvo::Ads::Placements
