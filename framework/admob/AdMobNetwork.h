#pragma once
// The network of the AdMob ad service: an authored configuration asset ("AdMobConfig") that the start-up
// hook loads and registers with the mediator. When started it starts the mobile-ads SDK, passes the content
// and audience settings to it, builds one unit per configured ad unit and runs one background loader per
// unit kind that keeps units loaded, lowest price floor first. After the user opens a banner, no banner is
// loaded for a while.
//
// Decided here: a unit in Error (a failed load or a failed showing) is released by its loader, which
// disposes of its SDK object, once its pause has passed and no sooner than the frame after the failure (so
// that a showing sees the failure first); it is then loaded again like any empty unit.

#include "framework/admob/AdUnitConfig.h"
#include "framework/admob/AdmobUnit.h"
#include "framework/ads/Networks/IAdsNetwork.h"
#include "platform/DataAsset.h"
#include "platform/Routine.h"
#include "platform/sdk/MobileAds.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarvo::AdMob {

class BannerUnit;

class AdMobNetwork : public Platform::DataAsset, public Ads::Networks::IAdsNetwork {
public:
    enum class ContentFiltering : std::int32_t { Unspecified = 0, G = 1, PG = 2, T = 3, MA = 4 };

    // Pause after a failed load in seconds, shared with the units; copied from pauseAfterFailedRequest when
    // the network starts.
    static std::int32_t PauseDelay;

    // The start-up hook (after the code has loaded, before the first scene): loads "AdMobConfig" and
    // registers it with the mediator when it says so.
    static void Registration();

    AdMobNetwork() = default;
    ~AdMobNetwork() override;

    // Authored fields.
    bool autoRegister = true;
    // Loaded units of one kind at which that kind's loader stops loading (every kind, not only banners).
    std::int32_t targetBannerLoaded = 2;
    // Seconds of real time between two passes of a loader.
    std::int32_t delayBetweenRequest = 2;
    std::int32_t pauseAfterFailedRequest = 30;
    std::int32_t pauseAfterBannerClicked = 30;
    // Use the SDK vendor's published sample ad units instead of the configured ones (a development build
    // always does).
    bool testMode = false;
    Platform::Sdk::TagForUnderAgeOfConsent tagForUnderAgeOfConsent =
        Platform::Sdk::TagForUnderAgeOfConsent::False;
    Platform::Sdk::TagForChildDirectedTreatment tagForChildDirectedTreatment =
        Platform::Sdk::TagForChildDirectedTreatment::False;
    bool isDesignedForFamilies = false;
    ContentFiltering contentRating = ContentFiltering::Unspecified;
    std::vector<std::string> keywords;
    // Ad units on Android, the platform of this program. Absent, the network never starts; present without
    // any unit, it starts with none.
    std::optional<PlatformConfig> android;
    // Not read on this platform.
    std::optional<PlatformConfig> iOS;

    void VisitFields(Platform::FieldVisitor& visitor) override;

    // IAdsNetwork
    [[nodiscard]] bool IsInitialized() const override { return _isInitialized; }
    [[nodiscard]] bool IsValid() const override { return _isValid; }
    void Initialize(bool trackingConsent, bool purchasedDisableUnits) override;
    void DisableUnits() override {}
    [[nodiscard]] bool IsSupported(const Ads::UnitType& type) const override;
    [[nodiscard]] const Ads::Units::UnitList& GetUnits(const Ads::UnitType& type) const override;

    // One ad request with the extras and keywords of this configuration.
    [[nodiscard]] Platform::Sdk::AdRequest GetRequest() const;
    // The network's units of a kind as AdMob units, in configuration order.
    [[nodiscard]] std::vector<std::shared_ptr<AdmobUnit>> UnitsOf(const Ads::UnitType& type) const;

private:
    struct Kind {
        Ads::UnitType type;
        Ads::Units::UnitList units;
        std::vector<std::shared_ptr<AdmobUnit>> admobUnits;
    };

    void InitializeTestUnits();
    template <class T> void File(const Ads::UnitType& type, std::vector<AdUnitConfig>& configs);
    void FileUnits(const Ads::UnitType& type, std::vector<std::shared_ptr<AdmobUnit>> units);
    template <class T>
    [[nodiscard]] static std::vector<std::shared_ptr<AdmobUnit>>
    InitializeUnits(std::vector<AdUnitConfig>& configs);
    Platform::Routine InitializeProcess(std::shared_ptr<bool> alive);
    Platform::Routine DownloadHandler(std::vector<std::shared_ptr<AdmobUnit>> units,
                                      std::shared_ptr<bool> alive);
    void StartPauseAfterClick();

    std::vector<Kind> _units;
    bool _trackingConsent = false;
    bool _purchasedDisableUnits = false;
    bool _isInitialized = false;
    bool _isValid = false;
    // Read false once the network is gone, for its routines.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarvo::AdMob

template <> struct Platform::EnumNames<Tarvo::AdMob::AdMobNetwork::ContentFiltering> {
    static constexpr std::array<std::string_view, 5> values{"Unspecified", "G", "PG", "T", "MA"};
    static constexpr std::span<const std::string_view> names{values};
};
