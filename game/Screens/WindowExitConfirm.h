#pragma once
// Asks before the game quits. Completes when the player accepts, cancels otherwise.

#include "framework/ui/ViewDialog.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

#include <memory>

namespace Sources::UI {

class WindowExitConfirm : public Tarvo::UI::ViewDialog<>, public IBackKeyHandler {
public:
    std::shared_ptr<Tarvo::UI::DialogHandler<>> Open();

    void OnEnable() override;
    // Back to the game.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on staying in the game.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Button> buttonAccept;
    Platform::Ref<Platform::Button> buttonCancel;

protected:
    void OnHide() override;

private:
    void ButtonAcceptOnClicked();
    void ButtonCancelOnClicked();

    bool _subscribed = false;
};

} // namespace Sources::UI
