/*
 * Runs the whole flow inside Open, so the page flag is set and onComplete and EventRated have
 * fired before it returns.
 */
#include "framework/core/Rating/EditorPlatformReview.h"

#include "platform/Device.h"

#include <string>

namespace Tarvo {

void EditorPlatformReview::Open(Action onComplete) {
    const std::string url = StorePageUrl();
    SetStorePageUnavailable(url.empty() || !Platform::Device::OpenUrl(url));
    if (onComplete) {
        onComplete();
    }
    RatedDispatch();
}

} // namespace Tarvo
