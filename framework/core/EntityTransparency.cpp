/*
 * Fades a tree by multiplying each element's remembered starting alpha with one shared factor.
 * Awake fills the lists of references and, index for index, the lists of starting alphas; Apply
 * walks each pair together, so their order must stay in step.
 */
#include "framework/core/EntityTransparency.h"

#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace Tarvo::Entities::Transparency {

void EntityTransparency::Awake() {
    std::vector<Platform::SpriteRenderer*> renderers;
    GetSceneObject().GetComponentsInChildren<Platform::SpriteRenderer>(renderers, true);
    _renderers.assign(renderers.begin(), renderers.end());
    _renderersInitialAlpha.clear();
    for (auto* renderer : renderers) {
        _renderersInitialAlpha.push_back(renderer->Alpha());
    }
    std::vector<Platform::Graphic*> graphics;
    GetSceneObject().GetComponentsInChildren<Platform::Graphic>(graphics, true);
    _graphics.assign(graphics.begin(), graphics.end());
    _graphicsInitialAlpha.clear();
    for (auto* graphic : graphics) {
        _graphicsInitialAlpha.push_back(graphic->Alpha());
    }
    // A SetAlpha made before Awake found empty lists and only stored its value; this puts it into
    // effect.
    Apply();
}

void EntityTransparency::SetAlpha(float alpha) {
    _alpha = alpha;
    Apply();
}

void EntityTransparency::Apply() {
    // A renderer destroyed since it was collected is skipped.
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        if (auto* renderer = _renderers[i].Get()) {
            // Multiplying the starting value keeps fades from adding up: 0.5 faded by 0.5 gives
            // 0.25, and factor 1 restores 0.5.
            renderer->SetAlpha(_renderersInitialAlpha[i] * _alpha);
        }
    }
    for (std::size_t i = 0; i < _graphics.size(); ++i) {
        if (auto* graphic = _graphics[i].Get()) {
            graphic->SetAlpha(_graphicsInitialAlpha[i] * _alpha);
        }
    }
}

} // namespace Tarvo::Entities::Transparency
