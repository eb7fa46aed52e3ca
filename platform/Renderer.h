#pragma once
// The base of what the camera draws in the world (sprites, particle effects): drawn by sorting layer, then by
// sorting order, then in the order they became enabled.

#include "platform/Component.h"

#include <string>

namespace Platform {

class Camera;
class Painter;

class Renderer : public Component {
public:
    [[nodiscard]] const std::string& SortingLayerName() const noexcept { return sortingLayer; }
    void SetSortingLayerName(std::string name) { sortingLayer = std::move(name); }
    [[nodiscard]] int SortingOrder() const noexcept { return sortingOrder; }
    void SetSortingOrder(int order) noexcept { sortingOrder = order; }

    virtual void Draw(Painter& painter, const Matrix4& worldToScreen) = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

} // namespace Platform
