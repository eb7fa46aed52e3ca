#pragma once
// Keeps chosen edges of a UI rectangle on the screen's safe area (clear of notches, rounded corners and
// gesture bars) by moving its anchors; the other edges stay at the parent's edges. The safe area is watched
// by ProcessorSafeArea, to which every active rectangle subscribes.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <cstdint>

namespace Platform {
class RectTransform;
}

namespace Tarvo::UI {

namespace Implementation {
class ProcessorSafeArea;
}

class SafeAreaRect : public Platform::Component {
public:
    // Flags: the edges that follow the safe area.
    enum class Direction : std::int32_t { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };

    [[nodiscard]] Direction GetDirection() const noexcept { return direction; }
    void SetDirection(Direction value) noexcept { direction = value; }
    [[nodiscard]] Platform::RectTransform* GetRectTransform() const { return _rectTransform.Get(); }

    // Editor reset: stretches the rectangle over its parent; reports the misuse on a root canvas.
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Direction direction = Direction::None;

private:
    friend class Implementation::ProcessorSafeArea;
    [[nodiscard]] bool Has(Direction edge) const noexcept {
        return (static_cast<std::int32_t>(direction) & static_cast<std::int32_t>(edge)) != 0;
    }
    void Sync(const Platform::Rect& safeArea);

    Platform::Ref<Platform::RectTransform> _rectTransform;
};

[[nodiscard]] constexpr SafeAreaRect::Direction operator|(SafeAreaRect::Direction a,
                                                          SafeAreaRect::Direction b) {
    return static_cast<SafeAreaRect::Direction>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

} // namespace Tarvo::UI
