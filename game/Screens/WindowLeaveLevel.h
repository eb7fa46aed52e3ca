#pragma once
// Asks before the back key leaves a level: the attempt would be lost. The level waits while it is open.
// Completes when the player leaves, cancels when the player plays on.

#include "framework/ui/ViewDialog.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"

#include <memory>

namespace Platform {
class Button;
}

namespace Sources::UI {

class WindowLeaveLevel : public Tarvo::UI::ViewDialog<>, public IBackKeyHandler {
public:
    std::shared_ptr<Tarvo::UI::DialogHandler<>> Open();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Plays on.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on playing on.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Button> buttonLeave;
    Platform::Ref<Platform::Button> buttonStay;

private:
    void ButtonLeaveOnClicked();
    void ButtonStayOnClicked();
};

} // namespace Sources::UI
