#pragma once
// The player's language: picks it at creation (the stored choice, else the device's language), holds the
// current language's texts and pictures, and tells the text components to refresh when it changes. A
// service: Service<Localization>::Instance().

#include "framework/core/Localization/DataLanguageTranslation.h"
#include "framework/core/Localization/DataLocalization.h"
#include "platform/Event.h"
#include "platform/SystemLanguage.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo {

class Localization {
public:
    static constexpr const char* LANGUAGE_PREFS_KEY = "application_localization_language";
    using OnLocalizeNotification = Platform::Delegate<void()>;

    // Loads the "Localization" asset and chooses the start language; fails when the asset cannot be loaded.
    Localization();

    // Raised after every change of language.
    [[nodiscard]] Platform::Event<>& OnLocalize() noexcept { return _onLocalize; }
    [[nodiscard]] const std::shared_ptr<Implementation::DataLanguageTranslation>&
    Translation() const noexcept {
        return _translation;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Implementation::DataLanguageTranslation>>&
    Translations() const {
        return _config->Translations();
    }

    // The asset of the language, else the last asset that lists it as an alias, else the default asset.
    void Set(Platform::SystemLanguage language);
    void Set(const Implementation::DataLanguageTranslation& translation);

    // The text for the key; the key itself (with a warning) when the current language has none.
    [[nodiscard]] std::string Translate(std::string_view key);
    // The text composite-formatted with the arguments ({0}, {1}, ...).
    [[nodiscard]] std::string Translate(std::string_view key, std::span<const std::string> args);
    bool Translate(std::string_view key, std::shared_ptr<Platform::Sprite>& sprite);
    [[nodiscard]] bool Contains(std::string_view key);

private:
    // By the name of a system language, ignoring case; an unknown name gives the default language.
    void Set(std::string_view languageKey);

    Platform::Event<> _onLocalize;
    std::shared_ptr<Implementation::DataLanguageTranslation> _translation;
    std::shared_ptr<Implementation::DataLocalization> _config;
};

} // namespace Tarvo
