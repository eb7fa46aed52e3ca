/*
 * Reads the back action once per call and passes a press to the single view that may take it. The
 * choice runs from the dialog layer down to the active screen, and ends in nobody when the
 * candidate is in transition or handles no back key.
 */
#include "game/Screens/BackKey.h"

#include "framework/ui/UiManagementSystem.h"
#include "framework/ui/ViewShading.h"
#include "game/Model/Game.h"
#include "game/Screens/TurnDeviceMessage.h"
#include "platform/Input.h"

namespace Sources::UI {

namespace {

using View = Tarvo::UI::Implementation::ViewComponent;

bool Settled(const View& view) {
    return view.IsDisplayed() && view.State() == Tarvo::UI::ViewState::Displayed && !view.IsTransition();
}

} // namespace

IBackKeyHandler* BackKey::Target() {
    Tarvo::UI::UiManagementSystem* ui = Core::Game::FindUI();
    if (TurnDeviceMessage::IsShown() || ui == nullptr) {
        return nullptr;
    }
    const auto& dialogs = ui->DialogLayer().Views();
    // Goes from the last view to the first, taking the last as topmost. A window that is no
    // handler yields null here, so the press never falls through to the screen behind it.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        View* view = it->Get();
        // Shading views are passed over, or one lying on top would swallow the press.
        if (view == nullptr || !view->IsDisplayed() ||
            dynamic_cast<Tarvo::UI::ViewShading*>(view) != nullptr) {
            continue;
        }
        // The topmost window takes the press, and only once it is fully open.
        return Settled(*view) ? dynamic_cast<IBackKeyHandler*>(view) : nullptr;
    }
    View* screen = ui->ActiveScreen();
    // Unlike a window, the screen must also be interactable.
    if (screen == nullptr || !Settled(*screen) || !screen->Interactable()) {
        return nullptr;
    }
    return dynamic_cast<IBackKeyHandler*>(screen);
}

void BackKey::Dispatch() {
    if (!Platform::Input::GetActionDown(Platform::InputAction::Back)) {
        return;
    }
    if (IBackKeyHandler* target = Target()) {
        target->OnBackKey();
    }
}

} // namespace Sources::UI
