#pragma once
// Fades a whole object tree at once: every sprite renderer and UI graphic below the object (inactive ones
// included), found once when the component is created, gets its own starting alpha times this alpha.
// Renderers added to the tree later are not faded.

#include "framework/core/ITransparency.h"

#include "platform/Component.h"
#include "platform/Ref.h"

#include <vector>

namespace Platform {
class Graphic;
class SpriteRenderer;
} // namespace Platform

namespace Tarvo::Entities::Transparency {

class EntityTransparency : public Platform::Component, public ITransparency {
public:
    [[nodiscard]] float Alpha() const override { return _alpha; }
    // Not clamped: values outside 0..1 reach the renderers as they are.
    void SetAlpha(float alpha) override;

    void Awake() override;

private:
    void Apply();

    std::vector<Platform::Ref<Platform::SpriteRenderer>> _renderers;
    std::vector<float> _renderersInitialAlpha;
    std::vector<Platform::Ref<Platform::Graphic>> _graphics;
    std::vector<float> _graphicsInitialAlpha;
    float _alpha = 1;
};

} // namespace Tarvo::Entities::Transparency
