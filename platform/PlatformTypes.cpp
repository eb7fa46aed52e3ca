/*
 * Hands the engine's built-in component types, data assets and asset loaders to their registries
 * in one pass, so that the list of what the engine itself offers is kept in a single function.
 */
#include "platform/PlatformTypes.h"

#include "platform/Animator.h"

#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/ClickArea2D.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/FitGrid.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScaleToFit.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Platform {

// A new built-in component needs a line here as well as its header above; defining the class does
// not register it through this function.
void RegisterTypes() {
    // Transform and RectTransform pass their names explicitly, while the other components leave
    // the name to the registry.
    TypeRegistry::RegisterComponent<Transform>("Transform");
    TypeRegistry::RegisterComponent<AudioSource>();
    TypeRegistry::RegisterDataAsset<AudioMixerGroup>();
    // Audio clips, like sprites, fonts and materials below, register through a function of their
    // own class instead of a TypeRegistry template.
    AudioClip::RegisterLoader();

    TypeRegistry::RegisterComponent<Camera>();
    TypeRegistry::RegisterComponent<SpriteRenderer>();
    TypeRegistry::RegisterComponent<ParticleSystem>();
    TypeRegistry::RegisterComponent<ClickArea2D>();
    TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
    TypeRegistry::RegisterComponent<Canvas>();
    TypeRegistry::RegisterComponent<CanvasScaler>();
    TypeRegistry::RegisterComponent<CanvasGroup>();
    TypeRegistry::RegisterComponent<CanvasRenderer>();
    TypeRegistry::RegisterComponent<GraphicRaycaster>();
    TypeRegistry::RegisterComponent<Image>();
    TypeRegistry::RegisterComponent<Text>();
    TypeRegistry::RegisterComponent<Button>();
    TypeRegistry::RegisterComponent<Slider>();
    TypeRegistry::RegisterComponent<FitGrid>();
    TypeRegistry::RegisterComponent<ScaleToFit>();
    TypeRegistry::RegisterComponent<Animator>();
    // The controller is registered as a data asset, apart from the Animator component above.
    TypeRegistry::RegisterDataAsset<AnimatorController>();
    Sprite::RegisterLoader();
    Font::RegisterLoader();
    Material::RegisterLoader();
}

} // namespace Platform
