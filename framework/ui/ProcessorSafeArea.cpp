/*
 * Polls the device each frame and passes a changed safe area on to the subscribed rectangles. The
 * last area and screen size are kept for comparison, and the ready flag tells whether the area can
 * be used, so a rectangle that subscribes between changes is synced from the stored value.
 */
#include "framework/ui/ProcessorSafeArea.h"

#include "framework/core/Loop.h"
#include "framework/ui/SafeAreaRect.h"
#include "platform/Device.h"

#include <algorithm>
#include <cmath>

namespace Tarvo::UI::Implementation {

ProcessorSafeArea::ProcessorSafeArea() {
    items.reserve(16);
    Loop::EventUpdate().Add(Platform::Event<>::Handler::Bind<&ProcessorSafeArea::OnUpdate>(this));
}

void ProcessorSafeArea::Subscribe(SafeAreaRect* rect) {
    items.emplace_back(rect);
    if (ready) {
        rect->Sync(safeArea);
    }
}

void ProcessorSafeArea::Unsubscribe(SafeAreaRect* rect) {
    auto it = std::find_if(items.begin(), items.end(), [rect](const Platform::Ref<SafeAreaRect>& item) {
        return item.Identity() == rect;
    });
    if (it != items.end()) {
        items.erase(it);
    }
}

void ProcessorSafeArea::OnUpdate() {
    const Platform::Rect current = Platform::Device::SafeArea();
    const int width = Platform::Device::ScreenWidth();
    const int height = Platform::Device::ScreenHeight();
    // The size is compared too, because the same area in pixels gives different anchors on a
    // screen of another size.
    if (ready && current == safeArea && width == _screenWidth && height == _screenHeight) {
        return;
    }
    safeArea = current;
    _screenWidth = width;
    _screenHeight = height;
    // With ready false, new subscribers are not synced and the early return above cannot be taken,
    // so the next frame tries again.
    if (!std::isfinite(current.x) || !std::isfinite(current.y)) {
        ready = false;
        return;
    }
    ready = true;
    // By index: a rectangle's re-anchoring may subscribe or unsubscribe others.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SafeAreaRect* rect = items[i].Get()) {
            rect->Sync(safeArea);
        }
    }
}

} // namespace Tarvo::UI::Implementation
