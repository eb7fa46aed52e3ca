#pragma once
// The base of the units that wrap one SDK ad object each and turn the SDK's events into unit states. Every
// handler sets the state first and logs after; a unit's log lines start with its name.

#include "framework/admob/AdUnitConfig.h"
#include "framework/ads/AdInfo.h"
#include "framework/ads/AdsClock.h"
#include "framework/ads/Units/IAdUnit.h"
#include "platform/sdk/MobileAds.h"

#include <memory>
#include <string>

namespace Tarvo::AdMob {

class AdMobUnitInfo final : public Ads::IAdInfo {
public:
    AdMobUnitInfo(std::string name, std::int32_t floor) : _name(std::move(name)), _floor(floor) {}
    [[nodiscard]] const std::string& Name() const noexcept { return _name; }
    [[nodiscard]] std::int32_t Floor() const override { return _floor; }

private:
    std::string _name;
    std::int32_t _floor;
};

// The network's pause after a failed load (AdMobNetwork::PauseDelay), in seconds.
[[nodiscard]] double FailedLoadPauseSeconds() noexcept;

class AdmobUnit : public virtual Ads::Units::IAdUnit {
public:
    explicit AdmobUnit(AdUnitConfig config);

    [[nodiscard]] const AdUnitConfig& Config() const noexcept { return _config; }
    // The loader's attempt counter when the unit was last given a load; -1 after a successful load.
    [[nodiscard]] std::int32_t Attempt() const noexcept { return _attempt; }
    void SetAttempt(std::int32_t attempt) noexcept { _attempt = attempt; }
    // The loader gives no load before this time (AdsClock seconds).
    double PauseUntilTime = Ads::AdsClock::Earliest;

    [[nodiscard]] Ads::Units::AdUnitState State() const override { return _state; }
    void SetState(Ads::Units::AdUnitState state) noexcept { _state = state; }
    [[nodiscard]] const std::string& Error() const override { return _error; }
    [[nodiscard]] Ads::AdInfoPtr Info() const override { return _info; }
    [[nodiscard]] const std::string& Name() const noexcept { return _config.name; }
    [[nodiscard]] const std::string& Key() const noexcept { return _config.unitKey; }
    // The frame in which the unit last entered Error.
    [[nodiscard]] long ErrorFrame() const noexcept { return _errorFrame; }

    // Makes a new SDK object and starts loading it; answers whether a load was started.
    virtual bool Load(const Platform::Sdk::AdRequest& request) = 0;
    void Show() override;
    void Release() override;

protected:
    void Log(const char* text) const;
    void Fail(const std::string& message);

private:
    AdUnitConfig _config;
    std::int32_t _attempt = 0;
    Ads::Units::AdUnitState _state = Ads::Units::AdUnitState::Empty;
    std::string _error;
    Ads::AdInfoPtr _info;
    long _errorFrame = -1;
};

// A unit over an SDK ad object of type T. Storing an object subscribes the unit to its events; releasing
// the unit unsubscribes and lets go of it. Every load makes a new object: an SDK object that was destroyed
// does not load again.
template <class T> class AdmobUnitOf : public AdmobUnit {
public:
    using AdmobUnit::AdmobUnit;
    ~AdmobUnitOf() override = default;

    [[nodiscard]] T* Instance() const noexcept { return _instance.get(); }
    void SetInstance(std::unique_ptr<T> instance) {
        DisposeInstance();
        _instance = std::move(instance);
        if (_instance) {
            Initialize();
        }
    }

protected:
    // Subscribes to the SDK object's events.
    virtual void Initialize() = 0;
    virtual void Unsubscribe() = 0;
    void DisposeInstance() {
        if (_instance) {
            Unsubscribe();
            _instance.reset();
        }
    }

    virtual void OnAdClosed() {
        SetState(Ads::Units::AdUnitState::Closed);
        Log("is closed");
    }
    virtual void OnAdLoaded() {
        SetState(Ads::Units::AdUnitState::Loaded);
        SetAttempt(-1);
        Log("is loaded");
    }
    virtual void OnAdClicked() {
        SetState(Ads::Units::AdUnitState::Clicked);
        Log("is clicked");
    }
    virtual void OnAdDisplayed() {
        SetState(Ads::Units::AdUnitState::Displayed);
        Log("is Displayed");
    }
    virtual void OnAdFailedToLoad(const Platform::Sdk::AdError& error) {
        Fail(error.GetMessage());
        PauseUntilTime = Ads::AdsClock::Now() + FailedLoadPauseSeconds();
        Log("load failed");
    }
    virtual void OnAdFailedToShow(const Platform::Sdk::AdError& error) {
        Fail(error.GetMessage());
        Log("is show failed");
    }

    std::unique_ptr<T> _instance;
};

} // namespace Tarvo::AdMob
