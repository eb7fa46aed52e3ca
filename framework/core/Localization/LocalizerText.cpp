/*
 * Shows the translation in the label. OnLocalize looks up the key and passes the result to the
 * virtual Bind, so a subclass changes the shown text by overriding Bind alone.
 */
#include "framework/core/Localization/LocalizerText.h"

#include "framework/core/Localization/Localization.h"
#include "framework/core/Service.h"
#include "framework/core/StringExtensions.h"
#include "platform/SceneObject.h"

namespace Tarvo::Localizers {

void LocalizerText::Awake() {
    // A label that is already set is kept; only an empty reference leads to the search on the
    // object.
    if (!label.Get()) {
        Reset();
    }
}

void LocalizerText::Reset() {
    Platform::SceneObject* object = &GetSceneObject();
    Platform::Text* text = object->GetComponent<Platform::Text>();
    label = text != nullptr ? text : object->AddComponent<Platform::Text>();
}

void LocalizerText::OnLocalize() {
    Bind(Service<Localization>::Instance().Translate(Key()));
}

void LocalizerText::Bind(std::string_view text) {
    Platform::Text* target = label.Get();
    // With no label the text is dropped without an error.
    if (target == nullptr) {
        return;
    }
    target->SetText(upperFirstChar ? StringExtensions::ToFirstUpper(text) : std::string(text));
}

} // namespace Tarvo::Localizers
