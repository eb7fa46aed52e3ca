#pragma once
// Tells the player something once, before a level begins (that every tap costs a step). The level waits
// while it is open; it completes when the player has read it.

#include "framework/ui/ViewDialog.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"

#include <memory>

namespace Platform {
class Button;
}

namespace Sources::UI {

class WindowHint : public Tarvo::UI::ViewDialog<>, public IBackKeyHandler {
public:
    std::shared_ptr<Tarvo::UI::DialogHandler<>> Open();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // As its button.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on the button that closes it.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Button> buttonClose;

private:
    void ButtonCloseOnClicked();
};

} // namespace Sources::UI
