#pragma once
// The world-space rectangle the camera shows and the platform's safe area mapped into it, computed from the
// screen at construction and again by Calculate (its owner calls it when the screen changes).

#include "platform/Math.h"

namespace Tarvo {

class WorldScreenRectangle {
public:
    explicit WorldScreenRectangle(float cameraOrthographicSize);

    // Half the visible world height, in world units.
    float CameraOrthographicSize;

    [[nodiscard]] const Platform::Rect& Rect() const noexcept { return _rect; }
    void SetRect(const Platform::Rect& rect) noexcept { _rect = rect; }
    [[nodiscard]] const Platform::Rect& SafeArea() const noexcept { return _safeArea; }
    void SetSafeArea(const Platform::Rect& safeArea) noexcept { _safeArea = safeArea; }
    // Screen width / screen height in pixels.
    [[nodiscard]] float Ratio() const noexcept { return _ratio; }
    void SetRatio(float ratio) noexcept { _ratio = ratio; }

    // From the device's screen size and safe area.
    void Calculate();

    // A random value in [xMin + offset, xMax - offset], both ends included.
    [[nodiscard]] float GetRandomX(float offset) const;
    [[nodiscard]] float GetRandomY(float offset) const;

private:
    Platform::Rect _rect;
    Platform::Rect _safeArea;
    float _ratio = 1;
};

} // namespace Tarvo
