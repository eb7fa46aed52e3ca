/*
 * Keeps one language asset current and answers lookups from it. The constructor turns the stored
 * or device language into a name, the private Set parses that name, and the Set taking a
 * SystemLanguage picks the asset, stores the choice and raises the event. Every change of language
 * ends in that last overload.
 */
#include "framework/core/Localization/Localization.h"

#include "platform/Assets.h"
#include "platform/CompositeFormat.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

#include <stdexcept>

namespace Tarvo {

using Implementation::DataLanguageTranslation;
using Implementation::DataLocalization;
using Platform::SystemLanguage;

Localization::Localization() : _onLocalize(Platform::NothingHandler<>()) {
    _config = Platform::Assets::Load<DataLocalization>("Localization");
    if (!_config) {
        throw std::runtime_error("Localization: the configuration asset 'Localization' could not be loaded");
    }
    SystemLanguage system = Platform::Device::Language();
    if (system == SystemLanguage::Unknown) {
        system = SystemLanguage::English;
    }
    // The device language is only the fallback for a missing preference, so a stored choice wins
    // on later starts.
    std::string key = Platform::Preferences::GetString(LANGUAGE_PREFS_KEY, Platform::ToString(system));
    Set(std::string_view(key));
}

void Localization::Set(std::string_view languageKey) {
    if (auto language = Platform::ParseSystemLanguage(languageKey)) {
        Set(*language);
        return;
    }
    std::shared_ptr<DataLanguageTranslation> fallback = _config->Default();
    if (!fallback) {
        throw std::out_of_range("Localization: language " + std::string(languageKey) +
                                " not found and there is no default language asset");
    }
    Platform::Console::Error("Language " + std::string(languageKey) + " not found, set default " +
                             Platform::ToString(fallback->Language()));
    // Goes through the enumeration overload, so the default language also gets stored and
    // announced, and the unknown name in the preferences is replaced.
    Set(fallback->Language());
}

void Localization::Set(SystemLanguage language) {
    _translation.reset();
    for (const auto& asset : _config->Translations()) {
        if (!asset) {
            continue;
        }
        if (asset->Language() == language) {
            _translation = asset;
            break;
        }
        for (SystemLanguage alias : asset->Aliases()) {
            if (alias == language) {
                // Leaves only the alias loop; the search through the assets goes on. An alias
                // match is therefore provisional: if the first asset lists French as an alias and
                // the third is French itself, the third wins.
                _translation = asset;
                break;
            }
        }
    }
    if (!_translation) {
        _translation = _config->Default();
        if (!_translation) {
            throw std::out_of_range("Localization: no language asset for " + Platform::ToString(language) +
                                    " and no default language asset");
        }
        Platform::Console::Log("Language " + Platform::ToString(language) + " not found, set default " +
                               Platform::ToString(_translation->Language()));
    }
    // The maps are built and the choice is stored before the event, so handlers can translate with
    // the new language at once.
    _translation->Initialize();
    // Stores the language of the chosen asset, not the requested one: a request met through an
    // alias is remembered as the asset's own language.
    Platform::Preferences::SetString(LANGUAGE_PREFS_KEY, Platform::ToString(_translation->Language()));
    _onLocalize.Raise();
}

void Localization::Set(const DataLanguageTranslation& translation) {
    // Only the language is used, so the asset selected is the first in the configuration with that
    // language, even if another object was passed.
    Set(translation.Language());
}

std::string Localization::Translate(std::string_view key) {
    std::string text;
    if (_translation->Translate(key, text)) {
        return text;
    }
    Platform::Console::Warning("Translation for key [" + std::string(key) +
                               "] was not found, the value of the key itself is used");
    return std::string(key);
}

std::string Localization::Translate(std::string_view key, std::span<const std::string> args) {
    // A missing key is formatted too, since the inner call returns the key as the text.
    return Platform::CompositeFormat(Translate(key), args);
}

bool Localization::Translate(std::string_view key, std::shared_ptr<Platform::Sprite>& sprite) {
    // Unlike a text, a missing sprite gives no warning; the caller must check the result.
    return _translation->Translate(key, sprite);
}

bool Localization::Contains(std::string_view key) {
    return _translation->Contains(key);
}

} // namespace Tarvo
