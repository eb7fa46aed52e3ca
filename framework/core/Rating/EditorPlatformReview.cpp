#include "framework/core/Rating/EditorPlatformReview.h"

#include "platform/Assets.h"
#include "platform/Console.h"
#include "platform/Device.h"

namespace Tarvo {

std::string EditorPlatformReview::StorePageUrl() {
    auto config = Platform::Assets::Load<Implementation::ReviewConfig>("ReviewConfig");
    if (!config || config->storeWebHost.empty()) {
        Platform::Console::Error(
            "EditorPlatformReview: the store's web host is not set (ReviewConfig.storeWebHost)");
        return {};
    }
    return "https://" + config->storeWebHost +
           "/store/apps/details?id=" + Platform::Device::PackageIdentifier();
}

void EditorPlatformReview::Open(Action onComplete) {
    if (std::string url = StorePageUrl(); !url.empty()) {
        Platform::Device::OpenUrl(url);
    }
    if (onComplete) {
        onComplete();
    }
    RatedDispatch();
}

} // namespace Tarvo
