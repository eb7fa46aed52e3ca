#pragma once
// The languages to choose from, each under its own name, the current one marked: a tap chooses it and closes
// the window. Opened from the menu's settings panel.

#include "framework/ui/ViewDialog.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"

#include <memory>
#include <vector>

namespace Platform {
class Button;
class SceneObject;
class Text;
} // namespace Platform

namespace Sources::UI {

class WindowLanguages : public Tarvo::UI::ViewDialog<>, public IBackKeyHandler {
public:
    std::shared_ptr<Tarvo::UI::DialogHandler<>> Open();

    void Awake() override;
    void OnEnable() override;
    // Closes without a change.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on the current language.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    // The language buttons, in the order of the game's languages.
    [[nodiscard]] const std::vector<Platform::Ref<Platform::Button>>& Choices() const noexcept {
        return _choices;
    }

    Platform::Ref<Platform::Button> buttonClose;
    // Where the choices are laid out, and the one they are copied from (kept inactive): a button with a
    // label named "Label" and a mark named "Current".
    Platform::Ref<Platform::SceneObject> choices;
    Platform::Ref<Platform::Button> choiceTemplate;

private:
    void Build();
    void Mark();
    void ButtonCloseOnClicked();

    std::vector<Platform::Ref<Platform::Button>> _choices;
};

} // namespace Sources::UI
