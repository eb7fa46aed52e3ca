#pragma once
// The mobile-ads SDK as the framework sees it: start-up, the request configuration, ad requests, banner
// views and full-screen (interstitial and rewarded) ads with their events. Every event is raised on the main
// thread during the frame (in the platform-events stage), however the service behind it delivers it. On the
// desktop the service is the simulated one of MobileAdsSimulator.h.

#include "platform/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class CommandLine;
}

namespace Platform::Sdk {

enum class TagForUnderAgeOfConsent : std::int32_t { Unspecified = -1, False = 0, True = 1 };
enum class TagForChildDirectedTreatment : std::int32_t { Unspecified = -1, False = 0, True = 1 };
enum class MaxAdContentRating : std::int32_t { Unspecified = 0, G = 1, PG = 2, T = 3, MA = 4 };

struct RequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;

    class Builder;
    [[nodiscard]] Builder ToBuilder() const;
};

class RequestConfiguration::Builder {
public:
    Builder() = default;
    explicit Builder(RequestConfiguration from) : _config(from) {}
    Builder& SetMaxAdContentRating(MaxAdContentRating rating) {
        _config.maxAdContentRating = rating;
        return *this;
    }
    Builder& SetTagForUnderAgeOfConsent(TagForUnderAgeOfConsent tag) {
        _config.tagForUnderAgeOfConsent = tag;
        return *this;
    }
    Builder& SetTagForChildDirectedTreatment(TagForChildDirectedTreatment tag) {
        _config.tagForChildDirectedTreatment = tag;
        return *this;
    }
    [[nodiscard]] RequestConfiguration Build() const { return _config; }

private:
    RequestConfiguration _config;
};

inline RequestConfiguration::Builder RequestConfiguration::ToBuilder() const {
    return Builder(*this);
}

struct InitializationStatus {
    bool ready = true;
};

class AdRequest {
public:
    using Extras = std::vector<std::pair<std::string, std::string>>;

    class Builder;

    [[nodiscard]] const Extras& GetExtras() const noexcept { return _extras; }
    [[nodiscard]] const std::vector<std::string>& GetKeywords() const noexcept { return _keywords; }
    [[nodiscard]] std::optional<std::string> GetExtra(const std::string& key) const;
    bool operator==(const AdRequest& other) const = default;

private:
    Extras _extras;
    std::vector<std::string> _keywords;
};

class AdRequest::Builder {
public:
    // A later value for the same key replaces the earlier one.
    Builder& AddExtra(std::string key, std::string value);
    Builder& AddKeyword(std::string keyword);
    [[nodiscard]] AdRequest Build() const { return _request; }

private:
    AdRequest _request;
};

struct AdSize {
    // Pixels; the full-width size leaves both to the service (the screen's width, a height for the device).
    int width = 0;
    int height = 0;
    bool fullWidth = false;

    static const AdSize Banner;
    static const AdSize FullWidth;
};

enum class AdPosition : std::int32_t { Top = 0, Bottom = 1 };

class AdError {
public:
    explicit AdError(std::string message, int code = 0) : _message(std::move(message)), _code(code) {}
    [[nodiscard]] const std::string& GetMessage() const noexcept { return _message; }
    [[nodiscard]] int GetCode() const noexcept { return _code; }

private:
    std::string _message;
    int _code;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class MobileAds {
public:
    using InitializationCompleteHandler = std::function<void(const InitializationStatus&)>;

    // Starts the service; the handler runs on the main thread once it is ready (a later frame).
    static void Initialize(InitializationCompleteHandler onComplete);
    // The configuration last set, or none before the first SetRequestConfiguration.
    [[nodiscard]] static std::optional<RequestConfiguration> GetRequestConfiguration();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);

    // The command-line options of the desktop service (--ads-fill, --ads-delay).
    static void DefineOptions(CommandLine& commandLine);

    // Hands a call to the main thread: it runs in the platform-events stage of the next frame. Safe to call
    // from any thread; this is how every service callback reaches the ad objects.
    static void PostToMainThread(std::function<void()> call);
};

// The base of the ad objects: an identifier that the service knows them by. Not copyable: the service
// calls back into the object it was given, and forgets it when the object is destroyed. As on a device, a
// destroyed object is done with: it refuses to load again (an error line, no request, no event), and a new
// ad needs a new object.
class AdObject {
public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    virtual ~AdObject();

    [[nodiscard]] const std::string& GetAdUnitId() const noexcept { return _adUnitId; }
    [[nodiscard]] std::uint64_t Id() const noexcept { return _id; }

protected:
    enum class Format { Banner, Interstitial, Rewarded };
    AdObject(Format format, std::string adUnitId);
    // Before a load: false, with an error line, once the object has been destroyed.
    [[nodiscard]] bool MayLoad() const;
    void MarkDestroyed();

private:
    std::string _adUnitId;
    Format _format;
    std::uint64_t _id = 0;
    bool _destroyed = false;
};

class BannerView final : public AdObject {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    // Loads (or reloads) an ad; a loaded banner is on screen unless hidden.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // Takes the banner off screen; no event follows until the view loads again.
    void Destroy();

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    // The user tapped the banner.
    Event<> OnAdOpening;
    Event<> OnAdClosed;

private:
    AdSize _size;
    AdPosition _position;
};

// What an interstitial and a rewarded video have in common: an ad that is loaded, then shown over the
// whole screen once.
class FullScreenAd : public AdObject {
public:
    void LoadAd(const AdRequest& request);
    [[nodiscard]] bool IsLoaded() const;
    void Show();
    void Destroy();

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<const AdError&> OnAdFailedToShow;

protected:
    using AdObject::AdObject;
};

class InterstitialAd final : public FullScreenAd {
public:
    explicit InterstitialAd(std::string adUnitId);
};

class RewardedAd final : public FullScreenAd {
public:
    explicit RewardedAd(std::string adUnitId);

    Event<const Reward&> OnUserEarnedReward;
};

} // namespace Platform::Sdk
