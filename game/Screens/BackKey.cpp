#include "game/Screens/BackKey.h"

#include "framework/core/Service.h"
#include "framework/ui/UiManagementSystem.h"
#include "platform/Input.h"

namespace Sources::UI {

bool BackKey::Pressed(const Tarvo::UI::Implementation::ViewComponent& screen) {
    if (!Platform::Input::GetActionDown(Platform::InputAction::Back)) {
        return false;
    }
    if (!screen.IsDisplayed() || screen.IsTransition() || !screen.Interactable()) {
        return false;
    }
    auto& ui = Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
    if (ui.ActiveScreen() != &screen) {
        return false;
    }
    // An open dialog takes the key first.
    for (const auto& view : ui.DialogLayer().Views()) {
        if (view.Get() != nullptr && view->IsDisplayed()) {
            return false;
        }
    }
    return true;
}

} // namespace Sources::UI
