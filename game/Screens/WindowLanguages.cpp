/*
 * Awake builds one button per translation by copying the template, and each OnEnable then marks
 * the current language. Entry i of _choices belongs to entry i of the game's translations; Mark
 * and FirstFocus both rely on that order. Choosing a language completes the dialog, while the
 * close button and the back key cancel it.
 */
#include "game/Screens/WindowLanguages.h"

#include "framework/core/Localization/DataLanguageTranslation.h"
#include "framework/core/Localization/Localization.h"
#include "game/Model/Game.h"
#include "game/Model/Translation.h"
#include "platform/Instantiate.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>

namespace Sources::UI {

using Core::Game;

std::shared_ptr<Tarvo::UI::DialogHandler<>> WindowLanguages::Open() {
    return Show();
}

void WindowLanguages::Awake() {
    ViewDialog::Awake();
    Platform::OnClick<&WindowLanguages::ButtonCloseOnClicked>(buttonClose, this);
    if (Platform::Button* model = choiceTemplate.Get()) {
        model->GetSceneObject().SetActive(false);
    }
    Build();
}

// Without a template or a parent no choices are made, and the loops over _choices then have
// nothing to do.
void WindowLanguages::Build() {
    Platform::Button* model = choiceTemplate.Get();
    Platform::SceneObject* parent = choices.Get();
    if (model == nullptr || parent == nullptr) {
        return;
    }
    const auto& translations = Game::Localization().Translations();
    for (std::size_t i = 0; i < translations.size(); ++i) {
        Platform::SceneObject* copy = Platform::Instantiate(model->GetSceneObject(), parent);
        copy->SetName("Language_" + std::to_string(i));
        // The template was deactivated in Awake, so its copy is switched on explicitly.
        copy->SetActive(true);
        std::string name;
        // The name comes from the translation itself, not from the current language; one that
        // lacks it falls back to its language's identifier.
        if (!translations[i]->Translate(Translation::Localizedname, name)) {
            name = Platform::ToString(translations[i]->Language());
        }
        if (Platform::SceneObject* label = copy->Find("Label")) {
            if (auto* text = label->GetComponent<Platform::Text>()) {
                text->SetText(name);
            }
        }
        auto* button = copy->GetComponent<Platform::Button>();
        // The click handler holds the translation weakly and so does not keep it alive; if it or
        // the window is gone, the tap does nothing.
        const std::weak_ptr<Tarvo::Implementation::DataLanguageTranslation> chosen = translations[i];
        Platform::Ref<WindowLanguages> self(this);
        Platform::Delegate<void()> choose(button, [self, chosen] {
            WindowLanguages* window = self.Get();
            auto translation = chosen.lock();
            if (window == nullptr || translation == nullptr) {
                return;
            }
            // Set before closing, so that whoever waits for the dialog to complete finds the new
            // language in place.
            Game::Localization().Set(*translation);
            window->CloseComplete();
        });
        Platform::OnClick(button, std::move(choose));
        _choices.emplace_back(button);
    }
}

// Marks are renewed at each opening, since the language may have changed after the buttons were
// built.
void WindowLanguages::OnEnable() {
    ViewDialog::OnEnable();
    Mark();
}

void WindowLanguages::Mark() {
    const auto& translations = Game::Localization().Translations();
    const auto& current = Game::Localization().Translation();
    for (std::size_t i = 0; i < _choices.size() && i < translations.size(); ++i) {
        Platform::Button* button = _choices[i].Get();
        Platform::SceneObject* mark = button != nullptr ? button->GetSceneObject().Find("Current") : nullptr;
        if (mark != nullptr) {
            // Compares pointers, not contents. With three translations and the second one current,
            // the marks become off, on, off.
            mark->SetActive(translations[i] == current);
        }
    }
}

// Gives null when no button matches the current translation.
Platform::SceneObject* WindowLanguages::FirstFocus() {
    const auto& translations = Game::Localization().Translations();
    for (std::size_t i = 0; i < _choices.size() && i < translations.size(); ++i) {
        if (translations[i] == Game::Localization().Translation() && _choices[i].Get() != nullptr) {
            return &_choices[i]->GetSceneObject();
        }
    }
    return nullptr;
}

void WindowLanguages::OnBackKey() {
    ButtonCloseOnClicked();
}

void WindowLanguages::ButtonCloseOnClicked() {
    CloseCancel();
}

void WindowLanguages::VisitFields(Platform::FieldVisitor& v) {
    ViewDialog::VisitFields(v);
    Platform::Field(v, "buttonClose", buttonClose);
    Platform::Field(v, "choices", choices);
    Platform::Field(v, "choiceTemplate", choiceTemplate);
}

} // namespace Sources::UI
