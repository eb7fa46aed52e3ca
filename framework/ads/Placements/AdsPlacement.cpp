/*
 * Keeps the fetched flag and raises the placement's events on behalf of the processors and
 * trackers.
 */
#include "framework/ads/Placements/AdsPlacement.h"

#include "framework/ads/AdsMediator.h"
#include "framework/core/Service.h"

namespace Tarvo::Ads::Placements {

AdsPlacement::~AdsPlacement() {
    // From here on every PlacementLink to this placement reads null; the token itself lives on in
    // the links that share it.
    _life->alive = false;
}

void AdsPlacement::RegisterWithMediator() {
    Service<AdsMediator>::Instance().RegisterPlacement(*this);
}

void AdsPlacement::DispatchFetched() {
    // Set before the event, so handlers that ask IsFetched or IsReady already see the new state.
    _isFetched = true;
    EventFetched.Raise(*this);
}

void AdsPlacement::DispatchNoFill() {
    _isFetched = false;
    EventNoFill.Raise(*this);
}

void AdsPlacement::DispatchDisplayed(const AdInfoPtr& info) {
    EventDisplayed.Raise(*this, info);
}
void AdsPlacement::DispatchClosed() {
    EventClosed.Raise(*this);
}
void AdsPlacement::DispatchFailed(const std::string& error) {
    EventFailed.Raise(*this, error);
}
void AdsPlacement::DispatchClicked(const AdInfoPtr& info) {
    EventClicked.Raise(*this, info);
}

} // namespace Tarvo::Ads::Placements
