#pragma once
// The "Localization" configuration asset: every language asset, the default one, and the spreadsheets the
// texts come from (read by the authoring tool only).

#include "framework/core/Csv/WebSpreadsheet.h"
#include "framework/core/Localization/DataLanguageTranslation.h"
#include "platform/DataAsset.h"

#include <memory>
#include <vector>

namespace Tarvo::Implementation {

class DataLocalization : public Platform::DataAsset {
public:
    // The "default" asset if set, else the first of the list, else none.
    [[nodiscard]] std::shared_ptr<DataLanguageTranslation> Default() const {
        if (defaultTranslation) {
            return defaultTranslation;
        }
        return translations.empty() ? nullptr : translations.front();
    }
    [[nodiscard]] const std::vector<std::shared_ptr<DataLanguageTranslation>>& Translations() const noexcept {
        return translations;
    }

    void VisitFields(Platform::FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Platform::Field(v, "default", defaultTranslation);
        Platform::Field(v, "translations", translations);
        Platform::Field(v, "spreadsheets", spreadsheets);
    }

    // Authored as "default".
    std::shared_ptr<DataLanguageTranslation> defaultTranslation;
    std::vector<std::shared_ptr<DataLanguageTranslation>> translations;
    std::vector<Csv::WebSpreadsheet> spreadsheets;
};

} // namespace Tarvo::Implementation
