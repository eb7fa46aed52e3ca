#pragma once
// A short message at the button the player tapped, for when what the button opens cannot be opened here (the
// store's page for a rating, the privacy policy): a bubble over everything, next to the button and clear of
// the screen's edges and notches, in the player's language. It takes no taps and goes by itself. Made from
// its template the first time one is needed.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <string_view>

namespace Platform {
class CanvasGroup;
class RectTransform;
} // namespace Platform

namespace Tarvo::Localizers {
class LocalizerText;
}

namespace Sources::UI {

class Notice : public Platform::Component {
public:
    static constexpr const char* TemplatePath = "Views/Notice";
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float ShownSeconds = 2.75f;

    // Shows the translation of the key next to the tapped widget; a notice already shown gives way to it.
    static void Show(std::string_view key, const Platform::Component& tapped);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    // The bubble (anchored at the canvas's bottom left; its pivot is set for above or below the button).
    Platform::Ref<Platform::RectTransform> bubble;
    Platform::Ref<Tarvo::Localizers::LocalizerText> label;
    // Fades the bubble in and out.
    Platform::Ref<Platform::CanvasGroup> group;

private:
    static Notice* Current();
    // Places the bubble above the tapped rectangle (screen pixels), or below it where there is no room.
    void Place(const Platform::Rect& tapped);
    Platform::Routine FadeInAndOut();
    // The bubble's alpha from one value to the other in FadeSeconds.
    Platform::Routine Fade(float from, float to);

    Platform::Routine _showing;
};

} // namespace Sources::UI
