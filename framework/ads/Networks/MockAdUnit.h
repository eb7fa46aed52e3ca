/*
 * Declares the ad units behind the mock banner, rewarded video and interstitial. MockAdUnit holds
 * what callers read (state, error text, info) and the reference to the one canvas that the units
 * draw on. The banner derives from it directly, while the two full-screen kinds share
 * MockFullscreen, which has a protected hook for each way a press can go. Reloading runs as a
 * separate routine that may outlast the unit, so both share a flag that tells whether the unit
 * still exists.
 */
#pragma once
// The units of the mock network: they start Loaded, show as buttons of the shared MockCanvas, and become
// Loaded again one second (real time) after they are released.

#include "framework/ads/Networks/MockBehaviour/MockCanvas.h"
#include "framework/ads/Units/IAdUnit.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <memory>
#include <string>

namespace Tarvo::Ads::Networks {

// IAdUnit is a virtual base so that a class which also implements one of the kind interfaces has a
// single IAdUnit, answered by the overrides here.
class MockAdUnit : public virtual Units::IAdUnit {
public:
    explicit MockAdUnit(Platform::Ref<MockBehaviour::MockCanvas> canvas) : Canvas(std::move(canvas)) {}
    // Derived destructors have already run by now; the flag itself stays valid for a routine that
    // still holds a copy.
    ~MockAdUnit() override { *_alive = false; }

    [[nodiscard]] Units::AdUnitState State() const override { return _state; }
    [[nodiscard]] const std::string& Error() const override { return _error; }
    [[nodiscard]] AdInfoPtr Info() const override { return _info; }
    // The state is not changed until the reload a second later.
    void Release() override;
    void Show() override = 0;

protected:
    // May be empty: the network creates its units even when the canvas could not be built.
    Platform::Ref<MockBehaviour::MockCanvas> Canvas;
    Units::AdUnitState _state = Units::AdUnitState::Loaded;
    std::string _error;

private:
    // Static, with the flag passed by value, because the raw unit pointer may be used only while
    // the flag reads true.
    static Platform::Routine Load(MockAdUnit* unit, std::shared_ptr<bool> alive);

    AdInfoPtr _info = std::make_shared<DefaultAdInfo>();
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class MockAnchoredAdUnit final : public MockAdUnit, public Units::IAnchoredBannerAdUnit {
public:
    explicit MockAnchoredAdUnit(Platform::Ref<MockBehaviour::MockCanvas> canvas);
    ~MockAnchoredAdUnit() override;

    void Show() override;
    // Only stores the edge; this call does not move a banner that is already on screen.
    void SetAnchor(AdAnchor anchor) override { _anchor = anchor; }
    void Hide() override;

private:
    void OnEventAnchoredClicked();

    AdAnchor _anchor = AdAnchor::Top;
};

// Implements no kind interface itself; the two final classes below each add one.
class MockFullscreen : public MockAdUnit {
public:
    using MockAdUnit::MockAdUnit;
    ~MockFullscreen() override;

    void Show() override;

protected:
    virtual void OnClicked();
    virtual void OnFailed();
    virtual void OnSuccess();
    virtual void OnCanceled();
    void Close();

private:
    void Unsubscribe();
    bool _subscribed = false;
};

class MockInterstitial final : public MockFullscreen, public Units::IInterstitialAdUnit {
public:
    using MockFullscreen::MockFullscreen;
    void Show() override;
};

class MockRewardedVideo final : public MockFullscreen, public Units::IRewardedVideoAdUnit {
public:
    using MockFullscreen::MockFullscreen;

    [[nodiscard]] bool IsEarned() const override { return _isEarned; }
    [[nodiscard]] RewardAdInfoPtr Reward() const override { return _reward; }
    void SetReward(RewardAdInfoPtr reward) override { _reward = std::move(reward); }
    void Show() override;

protected:
    void OnSuccess() override;

private:
    bool _isEarned = false;
    // Not null from the start, so Reward() can be read before SetReward is called.
    RewardAdInfoPtr _reward = std::make_shared<DefaultRewardAdInfo>(0, "");
};

} // namespace Tarvo::Ads::Networks
