/*
 * Shows interstitials through the mediator, at most one per capping interval, and tells the caller
 * when a showing ends. The placement listens to its own closed and failed events: both run the
 * pending callback, but only closing restarts the interval.
 */
#include "framework/ads/Placements/AdsInterstitialPlacement.h"

#include "framework/ads/AdsMediator.h"
#include "framework/core/Service.h"

#include "framework/core/Exceptions.h"

namespace Tarvo::Ads::Placements {

AdsInterstitialPlacement::AdsInterstitialPlacement(std::string name, float frequencyCapping)
    : AdsPlacementOf(std::move(name)), _frequencyCapping(frequencyCapping) {
    RegisterWithMediator();
    EventClosed.Add(AdsEventHandler::Bind<&AdsInterstitialPlacement::OnClosed>(this));
    EventFailed.Add(AdsErrorEventHandler::Bind<&AdsInterstitialPlacement::OnFailed>(this));
}

bool AdsInterstitialPlacement::IsAvailable() const {
    // With a capping of 30 and a close at 100, the answer is false at 129 and true from 130 on.
    return AdsClock::Now() - _lastDisplayedTime >= static_cast<double>(_frequencyCapping);
}

void AdsInterstitialPlacement::Show() {
    if (IsAvailable() && IsFetched()) {
        Service<AdsMediator>::Instance().Show(*this, nullptr);
    }
}

void AdsInterstitialPlacement::Show(std::function<void()> completed) {
    if (!IsAvailable()) {
        // Both checks come before the callback is stored, so a refused call leaves an earlier
        // pending callback in place.
        throw InvalidOperationError("Ad units not available");
    }
    if (!IsFetched()) {
        throw InvalidOperationError("Ad units not loaded");
    }
    _completed = std::move(completed);
    Show();
}

void AdsInterstitialPlacement::OnClosed(AdsPlacement&) {
    // Moved out and cleared before it is called, so it runs once and a callback stored during the
    // call is not wiped afterwards.
    auto completed = std::move(_completed);
    _completed = nullptr;
    if (completed) {
        completed();
    }
    _lastDisplayedTime = AdsClock::Now();
}

void AdsInterstitialPlacement::OnFailed(AdsPlacement&, const std::string&) {
    auto completed = std::move(_completed);
    _completed = nullptr;
    if (completed) {
        completed();
    }
}

} // namespace Tarvo::Ads::Placements
