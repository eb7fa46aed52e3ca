#pragma once
// The desktop ad service behind the mobile-ads SDK: loads complete after a delay and fill at a given rate,
// banners are drawn as a labelled strip at their screen edge, and full-screen ads as a labelled "test ad"
// with a close button; a rewarded ad counts down and grants its reward when the count runs out. Callbacks
// are queued and raised on the main thread in the platform-events stage of a frame.
//
// The simulator also keeps the latest ad requests it was given, and offers the user's actions (tap a banner,
// close the full-screen ad) to tests and tools.

#include "platform/sdk/MobileAds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Sdk {

// Refers to texts that the simulator keeps once for the run (each ad unit and each distinct request once), so
// that recording a load allocates nothing once they are known.
struct RecordedRequest {
    const std::string& format; // "banner", "interstitial" or "rewarded"
    const std::string& adUnitId;
    const AdRequest::Extras& extras;
    const std::vector<std::string>& keywords;

    [[nodiscard]] const std::string* Extra(const std::string& key) const;
};

class MobileAdsSimulator {
public:
    struct Settings {
        double fillRate = 1.0;      // share of loads that deliver an ad
        double loadDelay = 1.0;     // seconds of real time a load takes
        double rewardSeconds = 5.0; // length of a rewarded video
        std::string rewardType = "reward";
        double rewardAmount = 1.0;
    };

    // Read from the application's options (--ads-fill, --ads-delay) on first use.
    [[nodiscard]] static const Settings& GetSettings();
    static void Configure(const Settings& settings);

    [[nodiscard]] static bool IsInitialized();
    // The latest requests, oldest first: at most MaxRecordedRequests of them.
    static constexpr std::size_t MaxRecordedRequests = 256;
    [[nodiscard]] static std::vector<RecordedRequest> Requests();
    // Every request of the run, including those the record no longer holds.
    [[nodiscard]] static std::uint64_t RequestCount();

    // What is on screen.
    [[nodiscard]] static bool IsFullScreenShowing();
    [[nodiscard]] static std::string FullScreenAdUnitId();
    // Seconds left of the rewarded video on screen; 0 when none is counting.
    [[nodiscard]] static double RewardTimeRemaining();
    [[nodiscard]] static std::size_t VisibleBannerCount();
    // The ad unit of a visible banner, in creation order.
    [[nodiscard]] static std::string VisibleBannerAdUnitId(std::size_t index);
    [[nodiscard]] static std::size_t LiveAdCount();
    // Ad objects made in the run (banner views, interstitial and rewarded ads).
    [[nodiscard]] static std::uint64_t AdObjectsMade();

    // The user's actions; false when there is nothing to act on.
    static bool CloseFullScreen();
    static bool TapBanner(std::size_t index = 0);
};

} // namespace Platform::Sdk
