/*
 * Drives one SDK interstitial from load to release. Load makes a new ad object and requests its
 * content, Show asks the SDK to present it, and the five callbacks wired in Initialize report what
 * became of it. Unsubscribe has to mirror Initialize line by line, and both need a live _instance.
 */
#include "framework/admob/InterstitialUnit.h"

namespace Tarvo::AdMob {

using Platform::Delegate;
using Platform::Sdk::AdError;

InterstitialUnit::~InterstitialUnit() {
    DisposeInstance();
}

void InterstitialUnit::Initialize() {
    _instance->OnAdClosed.Add(Delegate<void()>::Bind<&InterstitialUnit::OnAdClosed>(this));
    _instance->OnAdLoaded.Add(Delegate<void()>::Bind<&InterstitialUnit::OnAdLoaded>(this));
    _instance->OnAdFailedToLoad.Add(
        Delegate<void(const AdError&)>::Bind<&InterstitialUnit::OnAdFailedToLoad>(this));
    _instance->OnAdFailedToShow.Add(
        Delegate<void(const AdError&)>::Bind<&InterstitialUnit::OnAdFailedToShow>(this));
    _instance->OnAdOpening.Add(Delegate<void()>::Bind<&InterstitialUnit::OnAdDisplayed>(this));
}

void InterstitialUnit::Unsubscribe() {
    _instance->OnAdClosed.Remove(Delegate<void()>::Bind<&InterstitialUnit::OnAdClosed>(this));
    _instance->OnAdLoaded.Remove(Delegate<void()>::Bind<&InterstitialUnit::OnAdLoaded>(this));
    _instance->OnAdFailedToLoad.Remove(
        Delegate<void(const AdError&)>::Bind<&InterstitialUnit::OnAdFailedToLoad>(this));
    _instance->OnAdFailedToShow.Remove(
        Delegate<void(const AdError&)>::Bind<&InterstitialUnit::OnAdFailedToShow>(this));
    _instance->OnAdOpening.Remove(Delegate<void()>::Bind<&InterstitialUnit::OnAdDisplayed>(this));
}

bool InterstitialUnit::Load(const Platform::Sdk::AdRequest& request) {
    SetInstance(std::make_unique<Platform::Sdk::InterstitialAd>(Key()));
    Log("is loading");
    // Loading is set before the request, so a state set by a callback during LoadAd is not
    // overwritten.
    SetState(Ads::Units::AdUnitState::Loading);
    _instance->LoadAd(request);
    return true;
}

void InterstitialUnit::Show() {
    Log("is showing");
    // Without an instance only the log line is written, and no state changes here.
    if (_instance) {
        _instance->Show();
    }
}

void InterstitialUnit::Release() {
    AdmobUnitOf::Release();
    if (_instance) {
        // Destroy goes through _instance, so it has to come before DisposeInstance.
        _instance->Destroy();
        DisposeInstance();
    }
}

} // namespace Tarvo::AdMob
