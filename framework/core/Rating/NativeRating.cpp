/*
 * Supplies what the review implementations share: the choice of implementation, the web page's
 * address and the rated event.
 */
#include "framework/core/Rating/NativeRating.h"

#include "framework/core/Rating/AndroidPlatformReview.h"
#include "framework/core/Rating/ReviewConfig.h"
#include "platform/Assets.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/Statics.h"

namespace Tarvo {

std::unique_ptr<NativeRating> NativeRating::Create() {
    return std::make_unique<AndroidPlatformReview>();
}

std::string NativeRating::StorePageUrl() {
    auto config = Platform::Assets::Load<Implementation::ReviewConfig>("ReviewConfig");
    // A missing asset and an empty host are treated alike; callers take the empty result as no
    // page to open.
    if (!config || config->storeWebHost.empty()) {
        Platform::Console::Error("NativeRating: the store's web host is not set (ReviewConfig.storeWebHost)");
        return {};
    }
    return "https://" + config->storeWebHost +
           "/store/apps/details?id=" + Platform::Device::PackageIdentifier();
}

Platform::Event<>& NativeRating::EventRated() {
    // One event serves all rating objects, so subscriptions outlast any single one.
    static Platform::ProcessWide<Platform::Event<>> event;
    return event.Get();
}

void NativeRating::RatedDispatch() {
    if (EventRated().HasHandlers()) {
        EventRated().Raise();
    }
}

} // namespace Tarvo
