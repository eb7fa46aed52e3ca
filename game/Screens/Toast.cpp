/*
 * Show sets the text, activates the group's object and runs one tween sequence that fades in,
 * waits, fades out and deactivates the object again. The sequence carries this component as its
 * id, which is how a later Show or OnDisable finds and stops it.
 */
#include "game/Screens/Toast.h"

#include "platform/Fields.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/WidgetTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Sources::UI {

void Toast::Awake() {
    if (Platform::CanvasGroup* fade = group.Get()) {
        fade->SetAlpha(0);
        fade->GetSceneObject().SetActive(false);
    }
}

void Toast::Show(std::string_view text) {
    Platform::CanvasGroup* fade = group.Get();
    if (Platform::Text* shown = label.Get()) {
        shown->SetText(text);
    }
    if (fade == nullptr) {
        return;
    }
    // Without this the earlier sequence would run on, and its last callback would hide the new
    // message too soon.
    Platform::Tweens::KillById(this);
    fade->GetSceneObject().SetActive(true);
    Platform::Ref<Platform::CanvasGroup> ref(fade);
    // The whole run takes 0.15 + 2.2 + 0.3 = 2.65 seconds.
    Platform::Tweens::NewSequence()
        .Append(Platform::DoFade(*fade, 1, 0.15f))
        .AppendInterval(ShowSeconds)
        .Append(Platform::DoFade(*fade, 0, 0.3f))
        .AppendCallback([ref] {
            if (Platform::CanvasGroup* g = ref.Get()) {
                g->GetSceneObject().SetActive(false);
            }
        })
        .SetId(this)
        .SetUpdate(true);
}

// The object's active state decides, so a message that is fading out still counts as shown.
std::string_view Toast::Shown() const {
    const Platform::CanvasGroup* fade = group.Get();
    const Platform::Text* shown = label.Get();
    if (fade == nullptr || shown == nullptr || !fade->GetSceneObject().ActiveSelf()) {
        return {};
    }
    return shown->GetText();
}

// Stops a message midway and restores the hidden state that Awake set up.
void Toast::OnDisable() {
    Platform::Tweens::KillById(this);
    if (Platform::CanvasGroup* fade = group.Get()) {
        fade->SetAlpha(0);
        fade->GetSceneObject().SetActive(false);
    }
}

void Toast::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "label", label);
    Platform::Field(v, "group", group);
}

} // namespace Sources::UI
