#pragma once
// The store review prompt: asks the store's in-app review service to show its sheet, and opens the app's
// page in the store instead when it cannot. Made when the rating window shows, opened when the player taps
// the rate button, disposed when the window goes away. The store's web host, for the page on the store's
// web site, is a setting: the "ReviewConfig" asset's storeWebHost.

#include "platform/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Tarvo {

class NativeRating {
public:
    using Action = std::function<void()>;

    virtual ~NativeRating() = default;

    // The device implementation, over the platform's review service (which a desktop answers with "not
    // available", so that the store's page is opened instead).
    [[nodiscard]] static std::unique_ptr<NativeRating> Create();
    // https://HOST/store/apps/details?id=PACKAGE, or empty (with an error line) when the host is not set.
    [[nodiscard]] static std::string StorePageUrl();

    // Raised at the end of every Open flow, right after its onComplete.
    [[nodiscard]] static Platform::Event<>& EventRated();

    // Shows the prompt; onComplete (may be empty) is called when the flow is over.
    virtual void Open(Action onComplete) = 0;
    // Stops what is running: neither onComplete nor EventRated follows.
    virtual void Dispose() = 0;

    // The last flow wanted the store's page and none could be opened (no store app, no web page): the player
    // is to be told. Known by the time onComplete is called.
    [[nodiscard]] bool StorePageUnavailable() const noexcept { return _storePageUnavailable; }

protected:
    static void RatedDispatch();
    void SetStorePageUnavailable(bool unavailable) noexcept { _storePageUnavailable = unavailable; }

private:
    bool _storePageUnavailable = false;
};

} // namespace Tarvo
