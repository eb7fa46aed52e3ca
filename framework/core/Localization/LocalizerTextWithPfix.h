#pragma once
// A localised label with authored text before and after the translation.

#include "framework/core/Localization/LocalizerText.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Localizers {

// The translation between a prefix and a postfix.
class LocalizerTextWithPfix : public LocalizerText {
public:
    void Bind(std::string_view text) override;

    void VisitFields(Platform::FieldVisitor& v) override {
        LocalizerText::VisitFields(v);
        Platform::Field(v, "prefix", prefix);
        Platform::Field(v, "postfix", postfix);
    }

    std::string prefix;
    std::string postfix;
};

} // namespace Tarvo::Localizers
