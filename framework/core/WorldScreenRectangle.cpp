/*
 * Converts the device's pixel sizes into a world rectangle centred on the origin, and the safe
 * area into the same space. The random getters read only the full rectangle, so a point they give
 * may lie outside the safe area.
 */
#include "framework/core/WorldScreenRectangle.h"

#include "platform/Device.h"
#include "platform/Random.h"

namespace Tarvo {

WorldScreenRectangle::WorldScreenRectangle(float cameraOrthographicSize)
    : CameraOrthographicSize(cameraOrthographicSize) {
    Calculate();
}

void WorldScreenRectangle::Calculate() {
    const auto w = static_cast<float>(Platform::Device::ScreenWidth());
    const auto h = static_cast<float>(Platform::Device::ScreenHeight());
    const Platform::Rect area = Platform::Device::SafeArea();
    const std::array<float, 4> s{area.x, area.y, area.width, area.height};

    _ratio = w / h;
    const float height = CameraOrthographicSize * 2;
    const float width = _ratio * height;
    _rect = Platform::Rect{-width / 2, -height / 2, width, height};

    // With size 5 on a 1000 by 2000 screen the rectangle is 5 by 10; a safe area with y 100 and
    // height 1800 gives yMin -5 + 100 * 10 / 2000 = -4.5 and yMax 5 - 10 * (1 - 1900 / 2000) =
    // 4.5.
    const float xMin = _rect.XMin() + s[0] * _rect.width / w;
    const float yMin = _rect.YMin() + s[1] * _rect.height / h;
    const float xMax = _rect.XMax() - _rect.width * (1 - (s[0] + s[2]) / w);
    const float yMax = _rect.YMax() - _rect.height * (1 - (s[1] + s[3]) / h);
    _safeArea = Platform::Rect::MinMax(xMin, yMin, xMax, yMax);
}

float WorldScreenRectangle::GetRandomX(float offset) const {
    return Platform::Random::Range(_rect.XMin() + offset, _rect.XMax() - offset);
}

float WorldScreenRectangle::GetRandomY(float offset) const {
    return Platform::Random::Range(_rect.YMin() + offset, _rect.YMax() - offset);
}

} // namespace Tarvo
