#pragma once
// A text label in the player's language: the label on the same object shows the translation of the key.

#include "framework/core/Localization/Localizer.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Localizers {

class LocalizerText : public Localizer {
public:
    void Awake() override;
    void OnLocalize() override;
    // Shows the text (with its first character in upper case when upperFirstChar is set).
    virtual void Bind(std::string_view text);
    // Takes the label of the same object (adding one when there is none).
    virtual void Reset();

    void VisitFields(Platform::FieldVisitor& v) override {
        Localizer::VisitFields(v);
        Platform::Field(v, "label", label);
        Platform::Field(v, "upperFirstChar", upperFirstChar);
    }

    Platform::Ref<Platform::Text> label;
    bool upperFirstChar = false;
};

} // namespace Tarvo::Localizers
