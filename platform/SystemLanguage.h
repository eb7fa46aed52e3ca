#pragma once
// The device's language as the operating system reports it. The member names are stored in the player's
// preferences, so they are part of the saved format and must never be renamed or reordered.

#include "platform/Fields.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct Options;

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

inline constexpr std::array<std::string_view, 43> SystemLanguageNames{
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

template <> struct EnumNames<SystemLanguage> {
    static constexpr std::span<const std::string_view> names{SystemLanguageNames};
};

// The member's name; a value outside the enumeration gives its number.
[[nodiscard]] std::string ToString(SystemLanguage language);
// A member by name, ignoring letter case.
[[nodiscard]] std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) noexcept;
// The language of a locale code such as "de", "de_DE.UTF-8", "pt-BR" or "zh-Hant-TW"; Unknown when the
// code names a language outside the enumeration.
[[nodiscard]] SystemLanguage SystemLanguageFromLocaleCode(std::string_view code) noexcept;

// The operating system's preferred locale: its language and country codes as reported (country may be
// empty). None when the system names no locale, or only the neutral "C"/"POSIX" one.
struct PlatformLocale {
    std::string language;
    std::string country;
};
[[nodiscard]] std::optional<PlatformLocale> PreferredLocale();
// The same, with the --language option taking the place of the system's answer when it is given.
[[nodiscard]] std::optional<PlatformLocale> PreferredLocale(const Options& options);

// The device's system language: the --language option (a member name or a locale code) when given, else
// the operating system's preferred locale; Unknown when neither names a known language.
[[nodiscard]] SystemLanguage DetectSystemLanguage(const Options& options);

} // namespace Platform
