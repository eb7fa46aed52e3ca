/*
 * Drives one SDK banner view through load, show, move, hide and release. Load makes a new view,
 * requests an ad and hides the view at once, so that nothing appears before Show. Initialize and
 * Unsubscribe attach and detach the same four SDK callbacks and use _instance unchecked, so they
 * need a live view; the show, hide, anchor and release calls accept a missing one.
 */
#include "framework/admob/BannerUnit.h"

namespace Tarvo::AdMob {

using Platform::Delegate;
using Platform::Sdk::AdError;

// During a base destructor virtual calls no longer reach this class's overrides, Unsubscribe among
// them, so the view is let go here.
BannerUnit::~BannerUnit() {
    DisposeInstance();
}

void BannerUnit::Initialize() {
    _instance->OnAdClosed.Add(Delegate<void()>::Bind<&BannerUnit::OnAdClosed>(this));
    _instance->OnAdLoaded.Add(Delegate<void()>::Bind<&BannerUnit::OnAdLoaded>(this));
    _instance->OnAdFailedToLoad.Add(
        Delegate<void(const AdError&)>::Bind<&BannerUnit::OnAdFailedToLoad>(this));
    _instance->OnAdOpening.Add(Delegate<void()>::Bind<&BannerUnit::OnAdClicked>(this));
}

void BannerUnit::Unsubscribe() {
    _instance->OnAdClosed.Remove(Delegate<void()>::Bind<&BannerUnit::OnAdClosed>(this));
    _instance->OnAdLoaded.Remove(Delegate<void()>::Bind<&BannerUnit::OnAdLoaded>(this));
    _instance->OnAdFailedToLoad.Remove(
        Delegate<void(const AdError&)>::Bind<&BannerUnit::OnAdFailedToLoad>(this));
    _instance->OnAdOpening.Remove(Delegate<void()>::Bind<&BannerUnit::OnAdClicked>(this));
}

void BannerUnit::OnAdClicked() {
    AdmobUnitOf::OnAdClicked();
    EventClicked.Raise();
}

bool BannerUnit::Load(const Platform::Sdk::AdRequest& request) {
    // Each load starts at the bottom edge. SetAnchor stores nothing, so an anchor chosen for an
    // earlier view has to be set again after this.
    SetInstance(std::make_unique<Platform::Sdk::BannerView>(Key(), Platform::Sdk::AdSize::FullWidth,
                                                            Platform::Sdk::AdPosition::Bottom));
    Log("is loading");
    SetState(Ads::Units::AdUnitState::Loading);
    _instance->LoadAd(request);
    // Loaded off screen until shown.
    _instance->Hide();
    return true;
}

void BannerUnit::Show() {
    if (_instance) {
        _instance->Show();
    }
    AdmobUnitOf::Show();
}

void BannerUnit::SetAnchor(Ads::AdAnchor anchor) {
    if (_instance) {
        _instance->SetPosition(anchor == Ads::AdAnchor::Top ? Platform::Sdk::AdPosition::Top
                                                            : Platform::Sdk::AdPosition::Bottom);
    }
}

void BannerUnit::Hide() {
    if (_instance) {
        _instance->Hide();
    }
    SetState(Ads::Units::AdUnitState::Closed);
}

void BannerUnit::Release() {
    AdmobUnitOf::Release();
    if (_instance) {
        _instance->Destroy();
        DisposeInstance();
    }
}

} // namespace Tarvo::AdMob
