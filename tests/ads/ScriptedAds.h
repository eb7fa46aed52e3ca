#pragma once
// Ad units and a network whose states the tests set by hand, and a fixture that starts the mediator on a
// headless application the way the game does: network registered, placements built, then the loop host.

#include "framework/ads/AdsMediator.h"
#include "framework/ads/Networks/IAdsNetwork.h"
#include "framework/ads/Placements/AdsPlacement.h"
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Application.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AdsTesting {

using namespace Tarvo::Ads;
using Units::AdUnitState;

// Virtual inheritance lets a derived class join this one with a unit interface that shares the
// IAdUnit base, so the methods implemented here serve both sides.
class ScriptedUnit : public virtual Units::IAdUnit {
public:
    // Nothing loads by itself: after a release or a close the test has to set Loaded again before
    // the next ad.
    AdUnitState state = AdUnitState::Empty;
    // The state Show() moves to (Displayed for units that report their opening at once).
    AdUnitState stateOnShow = AdUnitState::Displayed;
    std::string error;
    AdInfoPtr info = std::make_shared<DefaultAdInfo>();
    int shows = 0;
    int releases = 0;

    AdUnitState State() const override { return state; }
    const std::string& Error() const override { return error; }
    AdInfoPtr Info() const override { return info; }
    // Does not look at the current state, so shows counts every call that reaches the unit, loaded
    // or not.
    void Show() override {
        ++shows;
        state = stateOnShow;
    }
    void Release() override {
        ++releases;
        state = AdUnitState::Empty;
    }
};

class ScriptedBanner final : public ScriptedUnit, public Units::IAnchoredBannerAdUnit {
public:
    AdAnchor anchor = AdAnchor::Top;
    int hides = 0;
    void SetAnchor(AdAnchor a) override { anchor = a; }
    // Ends in Closed, not Empty, so a hidden banner looks like an ad that was closed until it is
    // released.
    void Hide() override {
        ++hides;
        state = AdUnitState::Closed;
    }
};

// Adds no behaviour. The separate type is what lets the network file the unit under the
// interstitial kind.
class ScriptedInterstitial final : public ScriptedUnit, public Units::IInterstitialAdUnit {};

class ScriptedRewarded final : public ScriptedUnit, public Units::IRewardedVideoAdUnit {
public:
    bool earned = false;
    RewardAdInfoPtr reward = std::make_shared<DefaultRewardAdInfo>(4, "steps");
    bool IsEarned() const override { return earned; }
    RewardAdInfoPtr Reward() const override { return reward; }
    void SetReward(RewardAdInfoPtr r) override { reward = std::move(r); }
    // Clears the flag so that a reward from an earlier show cannot count for this one. A test
    // therefore sets earned after showing.
    void Show() override {
        earned = false;
        ScriptedUnit::Show();
    }
};

class ScriptedNetwork final : public Networks::IAdsNetwork {
public:
    bool initialized = false;
    bool valid = true;
    // Set to false, it makes Initialize leave the network uninitialized, and a test can then set
    // initialized itself to finish the start later.
    bool initializeAtOnce = true;
    int initializeCalls = 0;
    // Holds the argument of the latest Initialize call. Before the first call it is just this
    // default, so check initializeCalls as well.
    bool lastTrackingConsent = true;
    bool lastPurchasedDisableUnits = false;
    // A list of pairs searched in order, which asks nothing of UnitType but equality. An entry is
    // created together with its first unit.
    std::vector<std::pair<UnitType, Units::UnitList>> units;

    // Appends to the list of the unit's kind or starts a new one, so units of a kind keep the
    // order in which they were added. Two rewarded units and one interstitial give two entries,
    // the first holding two units. The returned pointer shares the unit with the network, so the
    // test can go on changing it.
    template <class T> std::shared_ptr<T> Add() {
        auto unit = std::make_shared<T>();
        UnitType type = KindOf<T>();
        for (auto& [key, list] : units) {
            if (key == type) {
                list.push_back(unit);
                return unit;
            }
        }
        units.emplace_back(type, Units::UnitList{unit});
        return unit;
    }

    bool IsInitialized() const override { return initialized; }
    // Setting valid to false makes the network invalid even when it is initialized, and valid
    // alone is not enough before that.
    bool IsValid() const override { return valid && initialized; }
    void Initialize(bool trackingConsent, bool purchasedDisableUnits) override {
        ++initializeCalls;
        lastTrackingConsent = trackingConsent;
        lastPurchasedDisableUnits = purchasedDisableUnits;
        initialized = initializeAtOnce;
    }
    void DisableUnits() override {}
    // True for a kind once a unit of it has been added.
    bool IsSupported(const UnitType& type) const override {
        for (const auto& entry : units) {
            if (entry.first == type) {
                return true;
            }
        }
        return false;
    }
    // The result is a reference into units, or to a static list for an unknown kind, which
    // outlives the call. Adding a new kind can move the entries, so a reference must not be kept
    // across such an Add().
    const Units::UnitList& GetUnits(const UnitType& type) const override {
        for (const auto& entry : units) {
            if (entry.first == type) {
                return entry.second;
            }
        }
        static const Units::UnitList none;
        return none;
    }

private:
    // The key is the interface type, not the scripted class. Whatever is neither banner nor
    // interstitial falls through to rewarded, so a new unit class needs its own branch.
    template <class T> static UnitType KindOf() {
        if constexpr (std::is_same_v<T, ScriptedBanner>) {
            return UnitType::Of<Units::IAnchoredBannerAdUnit>();
        } else if constexpr (std::is_same_v<T, ScriptedInterstitial>) {
            return UnitType::Of<Units::IInterstitialAdUnit>();
        } else {
            return UnitType::Of<Units::IRewardedVideoAdUnit>();
        }
    }
};

// Writes every event of a placement as a word: fetched, nofill, displayed, clicked, earned, skipped, closed,
// failed:<text>.
class Recorder {
public:
    std::vector<std::string> events;

    // The handlers capture this recorder by address, so it must stay in place for as long as the
    // placement can raise events. Watching several placements mixes their words in one list.
    void Watch(Placements::AdsPlacement& placement) {
        placement.EventFetched.Add(
            AdsEventHandler(this, [this](Placements::AdsPlacement&) { events.push_back("fetched"); }));
        placement.EventNoFill.Add(
            AdsEventHandler(this, [this](Placements::AdsPlacement&) { events.push_back("nofill"); }));
        placement.EventDisplayed.Add(AdsInfoEventHandler(
            this, [this](Placements::AdsPlacement&, const AdInfoPtr&) { events.push_back("displayed"); }));
        placement.EventClicked.Add(AdsInfoEventHandler(
            this, [this](Placements::AdsPlacement&, const AdInfoPtr&) { events.push_back("clicked"); }));
        placement.EventClosed.Add(
            AdsEventHandler(this, [this](Placements::AdsPlacement&) { events.push_back("closed"); }));
        placement.EventFailed.Add(
            AdsErrorEventHandler(this, [this](Placements::AdsPlacement&, const std::string& e) {
                events.push_back("failed:" + e);
            }));
        // Only rewarded placements have these two events; for other placements the cast gives null
        // and the step is passed over.
        if (auto* rewarded = dynamic_cast<Placements::AdsRewardedVideoPlacement*>(&placement)) {
            rewarded->EventEarned.Add(
                AdsRewardInfoEventHandler(this, [this](Placements::AdsPlacement&, const RewardAdInfoPtr&) {
                    events.push_back("earned");
                }));
            rewarded->EventSkipped.Add(
                AdsEventHandler(this, [this](Placements::AdsPlacement&) { events.push_back("skipped"); }));
        }
    }
    // The events other than the fetched-state ones.
    [[nodiscard]] std::vector<std::string> Showing() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e != "fetched" && e != "nofill") {
                out.push_back(e);
            }
        }
        return out;
    }
};

class AdsFixture : public testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    // The session provider's hook, the earliest of the start-up.
    AdsFixture() { Tarvo::Implementation::SessionProviderAsPreferences::Registration(); }

    AdsMediator& Mediator() { return Tarvo::Service<AdsMediator>::Instance(); }
    // Registers the network; call before building placements, as the start-up hooks do.
    void Register() { Mediator().RegisterNetwork(network); }
    // Creates the loop host; the mediator's start-up routine runs at its first frame.
    void StartLoop() {
        Tarvo::Loop::Initialize();
        app.RunFrame(Frame);
    }
    void Frames(int count) { app.RunFrames(count, Frame); }
    // Rounds to the nearest whole frame: 1.1 s gives 66 frames. Without the added half, a product
    // that falls slightly below a whole number would lose a frame. Meant for positive times.
    void Seconds(double seconds) { app.RunFrames(static_cast<int>(seconds * 60.0 + 0.5), Frame); }

    // dir comes before app because the application's options use its path. Members of a derived
    // fixture, such as its placement, are destroyed before all of these.
    TestSupport::TempDir dir;
    TestSupport::ConsoleCapture console;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    std::shared_ptr<ScriptedNetwork> network = std::make_shared<ScriptedNetwork>();
    Recorder recorder;
};

} // namespace AdsTesting
