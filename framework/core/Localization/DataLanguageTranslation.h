#pragma once
// The texts and pictures of one language: a data asset listing key/text pairs and localised sprites, with
// the language it serves and the further languages it stands in for when they have no asset of their own.

#include "platform/DataAsset.h"
#include "platform/Sprite.h"
#include "platform/SystemLanguage.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tarvo::Implementation {

class DataLanguageTranslation : public Platform::DataAsset {
public:
    struct Translation {
        std::string key;
        std::string value;

        void VisitFields(Platform::FieldVisitor& v) {
            Platform::Field(v, "key", key);
            Platform::Field(v, "value", value);
        }
    };

    [[nodiscard]] const std::shared_ptr<Platform::Sprite>& Icon() const noexcept { return icon; }
    [[nodiscard]] Platform::SystemLanguage Language() const noexcept { return language; }
    [[nodiscard]] const std::vector<Platform::SystemLanguage>& Aliases() const noexcept { return aliases; }
    [[nodiscard]] const std::vector<Translation>& Translations() const noexcept { return translations; }

    // Builds the lookup maps once; later calls do nothing. A repeated key or sprite name is an error line
    // naming the asset; the first one stays.
    void Initialize();
    bool Translate(std::string_view key, std::string& text);
    bool Translate(std::string_view key, std::shared_ptr<Platform::Sprite>& sprite);
    [[nodiscard]] bool Contains(std::string_view key);

    void VisitFields(Platform::FieldVisitor& v) override;

    std::shared_ptr<Platform::Sprite> icon;
    Platform::SystemLanguage language = Platform::SystemLanguage::English;
    std::vector<Platform::SystemLanguage> aliases;
    std::vector<Translation> translations;
    std::vector<std::shared_ptr<Platform::Sprite>> sprites;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    template <class V> using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    Map<std::string> _dictionaryTranslations;
    Map<std::shared_ptr<Platform::Sprite>> _dictionarySprites;
    bool _initialized = false;
};

} // namespace Tarvo::Implementation
