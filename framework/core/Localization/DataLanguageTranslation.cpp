/*
 * Turns the authored lists of texts and sprites into two hash maps, one by key and one by sprite
 * name. Every lookup calls Initialize first, so the maps are built on first use if nobody built
 * them earlier. Edits to the lists after that are not seen by lookups.
 */
#include "framework/core/Localization/DataLanguageTranslation.h"

#include "platform/Console.h"

namespace Tarvo::Implementation {

void DataLanguageTranslation::Initialize() {
    if (_initialized) {
        return;
    }
    _dictionaryTranslations.clear();
    _dictionaryTranslations.reserve(translations.size());
    for (const Translation& pair : translations) {
        // emplace leaves an existing entry alone and returns false: with "ok" listed as "Yes" and
        // then "Fine", lookups give "Yes".
        if (!_dictionaryTranslations.emplace(pair.key, pair.value).second) {
            Platform::Console::Error("Asset '" + Path() + "': the key [" + pair.key +
                                     "] is given twice, the first text is kept");
        }
    }
    _dictionarySprites.clear();
    for (const auto& sprite : sprites) {
        if (!sprite) {
            Platform::Console::Error("Asset '" + Path() + "': a localised sprite is missing");
            // An empty reference has no name to index by, so it is skipped before Name() is
            // called.
            continue;
        }
        if (!_dictionarySprites.emplace(sprite->Name(), sprite).second) {
            Platform::Console::Error("Asset '" + Path() + "': the sprite name [" + sprite->Name() +
                                     "] is given twice, the first sprite is kept");
        }
    }
    _initialized = true;
}

// On a miss the output argument keeps what the caller had in it; the sprite overload does the
// same.
bool DataLanguageTranslation::Translate(std::string_view key, std::string& text) {
    Initialize();
    auto found = _dictionaryTranslations.find(key);
    if (found == _dictionaryTranslations.end()) {
        return false;
    }
    text = found->second;
    return true;
}

bool DataLanguageTranslation::Translate(std::string_view key, std::shared_ptr<Platform::Sprite>& sprite) {
    Initialize();
    auto found = _dictionarySprites.find(key);
    if (found == _dictionarySprites.end()) {
        return false;
    }
    sprite = found->second;
    return true;
}

bool DataLanguageTranslation::Contains(std::string_view key) {
    Initialize();
    // True for either kind, so a true result does not promise that a text exists for the key.
    return _dictionaryTranslations.contains(key) || _dictionarySprites.contains(key);
}

void DataLanguageTranslation::VisitFields(Platform::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Platform::Field(v, "icon", icon);
    Platform::Field(v, "language", language);
    Platform::Field(v, "aliases", aliases);
    Platform::Field(v, "translations", translations);
    Platform::Field(v, "sprites", sprites);
}

} // namespace Tarvo::Implementation
