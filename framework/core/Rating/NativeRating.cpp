#include "framework/core/Rating/NativeRating.h"

#include "framework/core/Rating/AndroidPlatformReview.h"
#include "framework/core/Rating/EditorPlatformReview.h"
#include "platform/Statics.h"

namespace Tarvo {

std::unique_ptr<NativeRating> NativeRating::Create() {
#if defined(__ANDROID__)
    return std::make_unique<AndroidPlatformReview>();
#else
    return std::make_unique<EditorPlatformReview>();
#endif
}

Platform::Event<>& NativeRating::EventRated() {
    static Platform::ProcessWide<Platform::Event<>> event;
    return event.Get();
}

void NativeRating::RatedDispatch() {
    if (EventRated().HasHandlers()) {
        EventRated().Raise();
    }
}

} // namespace Tarvo
