#pragma once
// Watches the screen's safe area once per frame and re-anchors every subscribed SafeAreaRect when it or the
// screen's size changes (a rotation, a resized window: the anchors are shares of the screen). A service: made
// by the first rectangle that becomes active, kept for the run.

#include "platform/Math.h"
#include "platform/Ref.h"

#include <vector>

namespace Tarvo::UI {

class SafeAreaRect;

namespace Implementation {

class ProcessorSafeArea {
public:
    ProcessorSafeArea();
    ProcessorSafeArea(const ProcessorSafeArea&) = delete;
    ProcessorSafeArea& operator=(const ProcessorSafeArea&) = delete;

    // Appends the rectangle (twice if given twice) and syncs it at once when a safe area is known.
    void Subscribe(SafeAreaRect* rect);
    // Removes its first occurrence, if any.
    void Unsubscribe(SafeAreaRect* rect);

    [[nodiscard]] bool Ready() const noexcept { return ready; }
    [[nodiscard]] const Platform::Rect& SafeArea() const noexcept { return safeArea; }
    [[nodiscard]] std::size_t Count() const noexcept { return items.size(); }

private:
    void OnUpdate();

    std::vector<Platform::Ref<SafeAreaRect>> items;
    bool ready = false;
    Platform::Rect safeArea{};
    // The screen the anchors were computed for.
    int _screenWidth = 0;
    int _screenHeight = 0;
};

} // namespace Implementation

} // namespace Tarvo::UI
