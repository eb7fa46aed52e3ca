#pragma once
// A localised label whose translation holds numbered items filled from authored values.

#include "framework/core/Localization/LocalizerText.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Localizers {

// The translation composite-formatted with the values ({0}, {1}, ...).
class LocalizerTextWithFormat : public LocalizerText {
public:
    void Bind(std::string_view text) override;

    void VisitFields(Platform::FieldVisitor& v) override {
        LocalizerText::VisitFields(v);
        Platform::Field(v, "values", values);
    }

    std::vector<std::string> values;
};

} // namespace Tarvo::Localizers
