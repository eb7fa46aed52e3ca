/*
 * Loads the ad configuration, hands it to the mediator and, once initialized, keeps ad units
 * loaded in the background. Initialize only starts a routine: it waits for the SDK, applies the
 * audience settings, files the units by kind and starts one loader per kind. Loaders and SDK
 * events meet in the units' state, pause time and attempt number: events set the state, and the
 * loaders poll it to decide what to release or load. The routines can outlast the network, so they
 * share a flag that its destructor clears.
 */
#include "framework/admob/AdMobNetwork.h"

#include "framework/admob/BannerUnit.h"
#include "framework/admob/InterstitialUnit.h"
#include "framework/admob/RewardedUnit.h"
#include "framework/ads/AdsMediator.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "platform/Assets.h"
#include "platform/Device.h"

#include <algorithm>
#include <stdexcept>

namespace Tarvo::AdMob {

using Ads::UnitType;
using Ads::Units::AdUnitState;
using Log = Logger<AdMobNetwork>;
namespace Sdk = Platform::Sdk;

std::int32_t AdMobNetwork::PauseDelay = 0;

// Lets the unit templates read the pause through a plain function, without including the network's
// header.
double FailedLoadPauseSeconds() noexcept {
    return static_cast<double>(AdMobNetwork::PauseDelay);
}

namespace {

Sdk::MaxAdContentRating RatingOf(AdMobNetwork::ContentFiltering filtering) {
    switch (filtering) {
    case AdMobNetwork::ContentFiltering::Unspecified:
        return Sdk::MaxAdContentRating::Unspecified;
    case AdMobNetwork::ContentFiltering::G:
        return Sdk::MaxAdContentRating::G;
    case AdMobNetwork::ContentFiltering::PG:
        return Sdk::MaxAdContentRating::PG;
    case AdMobNetwork::ContentFiltering::T:
        return Sdk::MaxAdContentRating::T;
    case AdMobNetwork::ContentFiltering::MA:
        return Sdk::MaxAdContentRating::MA;
    }
    // Reached when the stored number matches no enumerator: a 7 would give "contentRating 7 is not
    // a content rating".
    throw std::out_of_range("contentRating " + std::to_string(static_cast<int>(filtering)) +
                            " is not a content rating");
}

// With equal floors of 0, the loader's stable sort leaves test units in the order they are listed.
AdUnitConfig TestConfig(const char* name, const char* key) {
    return AdUnitConfig{name, key, 0};
}

} // namespace

// Each routine holds its own copy of the pointer, so the flag stays readable after the network is
// gone; they test it after a wait, before using members again.
AdMobNetwork::~AdMobNetwork() {
    *_alive = false;
}

void AdMobNetwork::VisitFields(Platform::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Platform::Field(v, "autoRegister", autoRegister);
    Platform::Field(v, "targetBannerLoaded", targetBannerLoaded);
    Platform::Field(v, "delayBetweenRequest", delayBetweenRequest);
    Platform::Field(v, "pauseAfterFailedRequest", pauseAfterFailedRequest);
    Platform::Field(v, "pauseAfterBannerClicked", pauseAfterBannerClicked);
    Platform::Field(v, "testMode", testMode);
    Platform::Field(v, "tagForUnderAgeOfConsent", tagForUnderAgeOfConsent);
    Platform::Field(v, "tagForChildDirectedTreatment", tagForChildDirectedTreatment);
    Platform::Field(v, "isDesignedForFamilies", isDesignedForFamilies);
    Platform::Field(v, "contentRating", contentRating);
    Platform::Field(v, "keywords", keywords);
    Platform::Field(v, "android", android);
    Platform::Field(v, "iOS", iOS);
}

// The pause is set before the routine starts because units read it when a load fails. On return
// the network may not be initialized yet; callers have to watch IsInitialized.
void AdMobNetwork::Initialize(bool trackingConsent, bool purchasedDisableUnits) {
    _trackingConsent = trackingConsent;
    _purchasedDisableUnits = purchasedDisableUnits;
    PauseDelay = pauseAfterFailedRequest;
    Loop::StartRoutine(InitializeProcess(_alive));
}

// A kind with no configured units is never filed, so it counts as unsupported, as does every kind
// before the units are filed.
bool AdMobNetwork::IsSupported(const UnitType& type) const {
    return std::any_of(_units.begin(), _units.end(), [&](const Kind& kind) { return kind.type == type; });
}

// The reference points into _units, where filing another kind may move the entries; all filing is
// done before IsInitialized turns true. An unknown kind gets a static empty list, so that
// reference stays valid too.
const Ads::Units::UnitList& AdMobNetwork::GetUnits(const UnitType& type) const {
    for (const auto& kind : _units) {
        if (kind.type == type) {
            return kind.units;
        }
    }
    static const Ads::Units::UnitList none;
    return none;
}

std::vector<std::shared_ptr<AdmobUnit>> AdMobNetwork::UnitsOf(const UnitType& type) const {
    for (const auto& kind : _units) {
        if (kind.type == type) {
            return kind.admobUnits;
        }
    }
    return {};
}

Sdk::AdRequest AdMobNetwork::GetRequest() const {
    Sdk::AdRequest::Builder builder;
    if (isDesignedForFamilies) {
        builder.AddExtra("is_designed_for_families", "true");
    }
    if (!_trackingConsent) {
        // Without tracking consent the request asks for non-personalized ads.
        builder.AddExtra("npa", "1");
    }
    for (const auto& keyword : keywords) {
        builder.AddKeyword(keyword);
    }
    return builder.Build();
}

template <class T>
std::vector<std::shared_ptr<AdmobUnit>> AdMobNetwork::InitializeUnits(std::vector<AdUnitConfig>& configs) {
    std::vector<std::shared_ptr<AdmobUnit>> units;
    units.reserve(configs.size());
    for (auto& config : configs) {
        if (config.name.empty()) {
            // The default name is written before the unit is made, since the unit takes its name
            // from the config. It also stays in the caller's list, which is why that is not const.
            config.name = Platform::SimpleTypeName<T>();
        }
        units.push_back(std::make_shared<T>(config));
    }
    return units;
}

void AdMobNetwork::FileUnits(const UnitType& type, std::vector<std::shared_ptr<AdmobUnit>> units) {
    Kind kind{type, {}, std::move(units)};
    // Both lists share the same unit objects in the same order: one serves the mediator's
    // interface, the other the loader.
    for (const auto& unit : kind.admobUnits) {
        kind.units.push_back(unit);
    }
    _units.push_back(std::move(kind));
}

template <class T> void AdMobNetwork::File(const UnitType& type, std::vector<AdUnitConfig>& configs) {
    // Skipping empty lists guarantees that a loader has a last unit to start with.
    if (!configs.empty()) {
        FileUnits(type, InitializeUnits<T>(configs));
    }
}

void AdMobNetwork::InitializeTestUnits() {
    std::vector<AdUnitConfig> banners{TestConfig("Test Banner 1", "ca-app-pub-3940256099942544/6300978111"),
                                      TestConfig("Test Banner 2", "ca-app-pub-3940256099942544/6300978111")};
    std::vector<AdUnitConfig> interstitials{
        TestConfig("Test Interstitial", "ca-app-pub-3940256099942544/1033173712")};
    std::vector<AdUnitConfig> rewarded{TestConfig("Test Rewarded", "ca-app-pub-3940256099942544/5224354917")};
    File<BannerUnit>(UnitType::Of<Ads::Units::IAnchoredBannerAdUnit>(), banners);
    File<InterstitialUnit>(UnitType::Of<Ads::Units::IInterstitialAdUnit>(), interstitials);
    File<RewardedUnit>(UnitType::Of<Ads::Units::IRewardedVideoAdUnit>(), rewarded);
}

Platform::Routine AdMobNetwork::InitializeProcess(std::shared_ptr<bool> alive) {
    // The callback shares ownership of this flag, so it can still write to it if the routine has
    // ended. Polling it lets the remaining set-up run in the routine instead of inside the SDK's
    // callback.
    auto waiting = std::make_shared<bool>(true);
    Sdk::MobileAds::Initialize([waiting](const Sdk::InitializationStatus&) { *waiting = false; });
    while (*waiting) {
        co_await Platform::WaitForNextFrame{};
    }
    // The network may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!*alive) {
        co_return;
    }

    // Starting from the present configuration keeps settings other than the three changed here.
    // They are applied before the loaders start, so the first request already falls under them.
    Sdk::RequestConfiguration configuration =
        Sdk::MobileAds::GetRequestConfiguration().value_or(Sdk::RequestConfiguration{});
    Sdk::MobileAds::SetRequestConfiguration(configuration.ToBuilder()
                                                .SetTagForUnderAgeOfConsent(tagForUnderAgeOfConsent)
                                                .SetTagForChildDirectedTreatment(tagForChildDirectedTreatment)
                                                .SetMaxAdContentRating(RatingOf(contentRating))
                                                .Build());

    // A development build never asks for real ads.
    if (testMode || Platform::Device::IsDevelopmentBuild()) {
        InitializeTestUnits();
    } else if (!android) {
        Log::Error("AdMobConfig has no Android configuration; ads stay off");
        // Leaving here keeps IsInitialized false and starts no loader.
        co_return;
    } else {
        File<InterstitialUnit>(UnitType::Of<Ads::Units::IInterstitialAdUnit>(), android->interstitialUnits);
        File<BannerUnit>(UnitType::Of<Ads::Units::IAnchoredBannerAdUnit>(), android->bannerUnits);
        File<RewardedUnit>(UnitType::Of<Ads::Units::IRewardedVideoAdUnit>(), android->rewardedUnits);
    }

    for (const auto& kind : _units) {
        // The loader gets its own copy of the list, so sorting it leaves the configuration order
        // seen by UnitsOf and GetUnits alone.
        Loop::StartRoutine(DownloadHandler(kind.admobUnits, alive));
    }
    for (const auto& unit : UnitsOf(UnitType::Of<Ads::Units::IAnchoredBannerAdUnit>())) {
        // The cast holds because only BannerUnit objects are filed under the banner type.
        static_cast<BannerUnit&>(*unit).EventClicked.Add(
            Platform::Delegate<void()>::Bind<&AdMobNetwork::StartPauseAfterClick>(this));
    }
    // Set last, so whoever sees the network initialized also finds its units filed and the click
    // handlers attached.
    _isInitialized = true;
    _isValid = true;
}

// Each pass starts at most one load, and the attempt counter makes the passes take turns. With
// floors 1, 2 and 5 and a target of 2, unit 5 loads at once and the first pass only raises the
// counter to 1. The second pass loads unit 1 and the third unit 2. If both have loaded by the
// fourth, the target is met and the search ends there.
Platform::Routine AdMobNetwork::DownloadHandler(std::vector<std::shared_ptr<AdmobUnit>> units,
                                                std::shared_ptr<bool> alive) {
    std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) {
        return a->Config().priceFloor < b->Config().priceFloor;
    });
    std::int32_t attempt = 0;
    // Built once per loader, so later changes to the keywords or the consent do not reach its
    // requests.
    const Sdk::AdRequest request = GetRequest();
    const Platform::WaitForSecondsRealtime delay{static_cast<double>(delayBetweenRequest)};
    const std::shared_ptr<AdmobUnit> last = units.back();
    // After the ascending sort this is the unit with the highest floor. It is requested without
    // waiting for a pass.
    last->Load(request);

    co_await Platform::WaitForNextFrame{};
    while (*alive && !Loop::IsQuitting()) {
        const double now = Ads::AdsClock::Now();
        const long frame = Platform::Time::FrameCount();
        // A failed load at 100 s with a 30 s pause is released by the first pass after 130 s. A
        // failed showing sets no pause of its own, so a later frame can be enough. Once released,
        // the unit may be loaded again in this same pass.
        for (const auto& unit : units) {
            if (unit->State() == AdUnitState::Error && unit->PauseUntilTime < now &&
                unit->ErrorFrame() < frame) {
                unit->Release();
            }
        }
        std::int32_t loaded = 0;
        for (const auto& unit : units) {
            if (unit->State() == AdUnitState::Loaded) {
                ++loaded;
            }
            if (loaded >= targetBannerLoaded) {
                // Raising the counter while enough units are loaded makes a unit that is emptied
                // later eligible again.
                ++attempt;
                break;
            }
            if (unit->State() == AdUnitState::Empty && unit->Attempt() < attempt &&
                unit->PauseUntilTime < now) {
                unit->Load(request);
                // Marks the unit as tried in this round. If it is Empty again by the next pass,
                // that pass moves on to a later unit instead of repeating this one.
                unit->SetAttempt(attempt);
                break;
            }
            // Getting here without a break means no unit could be loaded in this round, so a new
            // one begins.
            if (unit == last) {
                ++attempt;
            }
        }
        co_await delay;
    }
}

void AdMobNetwork::StartPauseAfterClick() {
    auto banners = UnitsOf(UnitType::Of<Ads::Units::IAnchoredBannerAdUnit>());
    if (banners.empty()) {
        return;
    }
    if (Log::IsDebugAllowed()) {
        Log::Debug("All banners paused after click on " + std::to_string(pauseAfterBannerClicked) + " sec");
    }
    const double until = Ads::AdsClock::Now() + pauseAfterBannerClicked;
    // The pause also covers banners that are already empty, or the loader would fill them at once.
    // Only loading and loaded banners are released; one that is displayed or clicked keeps its
    // state.
    for (const auto& unit : banners) {
        unit->PauseUntilTime = until;
        if (unit->State() == AdUnitState::Loading || unit->State() == AdUnitState::Loaded) {
            unit->Release();
        }
    }
}

void AdMobNetwork::Registration() {
    auto config = Platform::Assets::Load<AdMobNetwork>("AdMobConfig");
    if (!config) {
        Log::Error("AdMobConfig could not be loaded; ads stay off");
        return;
    }
    // With autoRegister off, the asset is loaded but the mediator never hears of it.
    if (config->autoRegister) {
        Service<Ads::AdsMediator>::Instance().RegisterNetwork(config);
        Log::Info("Registered");
    }
}

} // namespace Tarvo::AdMob
