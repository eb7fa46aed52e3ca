/*
 * Works out which language to use from an option, the system's locale list or environment
 * variables. SplitCode is the common step: it reduces the various spellings of a locale to
 * lower-case language and country codes, which are then matched against kCodes.
 * DetectSystemLanguage takes the option first and otherwise passes the result of PreferredLocale
 * to SystemLanguageFromLocaleCode. A source that names nothing usable yields an empty optional or
 * Unknown rather than an error.
 */
#include "platform/SystemLanguage.h"

#include "platform/Options.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Platform {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
char Lower(char c) noexcept {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

struct CodeLanguage {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes, with the older and regional ones that systems still report. The first code of a
// language is the one given for it.
constexpr CodeLanguage kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Splits "ll_CC.charset@modifier" or "ll-Script-CC" into lower-case language and country codes.
PlatformLocale SplitCode(std::string_view code) {
    // Without a dot or at sign the search gives npos, and substr then keeps the whole code.
    code = code.substr(0, code.find_first_of(".@"));
    PlatformLocale locale;
    std::size_t start = 0;
    int part = 0;
    // With "zh-Hant-TW" the pieces are "zh", the language, "hant", skipped for its four letters,
    // and "tw", the country. The comparison is <= so that an empty code still makes one pass, with
    // an empty piece.
    while (start <= code.size()) {
        std::size_t end = code.find_first_of("-_", start);
        std::string_view piece = code.substr(start, end == std::string_view::npos ? end : end - start);
        std::string lowered(piece);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
        if (part == 0) {
            // The first piece is the language whatever its length; the length test applies to
            // later pieces.
            locale.language = lowered;
        } else if (locale.country.empty() && lowered.size() != 4) {
            // A four-letter part is a script (Hans, Latn), not a country.
            locale.country = lowered;
        }
        ++part;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return locale;
}

// The comparison is case-sensitive, and "C.UTF-8" counts as neutral through its "C." prefix.
bool IsNeutral(std::string_view code) noexcept {
    return code.empty() || code == "C" || code == "POSIX" || code.starts_with("C.");
}

// The first variable with a usable value wins. An unset, empty or neutral one passes the turn to
// the next, so LC_ALL=C with LANG=de_DE.UTF-8 gives "de" and "de".
std::optional<PlatformLocale> FromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) {
            continue;
        }
        std::string_view text = value;
        // LANGUAGE is a list in order of preference.
        text = text.substr(0, text.find(':'));
        if (!IsNeutral(text)) {
            return SplitCode(text);
        }
    }
    return std::nullopt;
}

} // namespace

std::string ToString(SystemLanguage language) {
    // A negative value becomes a huge index here, fails the range test and is printed as its
    // signed number.
    auto index = static_cast<std::size_t>(language);
    if (index < SystemLanguageNames.size()) {
        return std::string(SystemLanguageNames[index]);
    }
    return std::to_string(static_cast<int>(language));
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) noexcept {
    for (std::size_t i = 0; i < SystemLanguageNames.size(); ++i) {
        if (EqualsIgnoreCase(SystemLanguageNames[i], name)) {
            // The position in the name table is taken as the enum value, so the table and the
            // enumeration must keep the same order.
            return static_cast<SystemLanguage>(i);
        }
    }
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocaleCode(std::string_view code) noexcept {
    // SplitCode and the lowered copy allocate strings, and an exception leaving this noexcept
    // function would end the program.
    try {
        PlatformLocale locale = SplitCode(code);
        // Chinese is settled before the table lookup, because kCodes has a single row for it and
        // cannot tell the written forms apart.
        if (locale.language == "zh") {
            // The whole code is searched for the script, since SplitCode drops four-letter parts.
            std::string lowered(code);
            std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
            if (lowered.find("hant") != std::string::npos || locale.country == "tw" ||
                locale.country == "hk" || locale.country == "mo") {
                return SystemLanguage::ChineseTraditional;
            }
            if (lowered.find("hans") != std::string::npos || locale.country == "cn" ||
                locale.country == "sg") {
                return SystemLanguage::ChineseSimplified;
            }
            // Neither script nor region decided it, as with a bare "zh".
            return SystemLanguage::Chinese;
        }
        for (const CodeLanguage& entry : kCodes) {
            if (entry.code == locale.language) {
                return entry.language;
            }
        }
    } catch (...) {
        // Out of memory while lowering a code: nothing better to say than "unknown".
    }
    return SystemLanguage::Unknown;
}

std::optional<PlatformLocale> PreferredLocale() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::optional<PlatformLocale> first;
        // Just the first entry, the most preferred one, is considered. SDL ends the list with an
        // entry whose language is null, so reading entry 0 is valid even for an empty list.
        if (locales[0].language != nullptr && !IsNeutral(locales[0].language)) {
            first = SplitCode(locales[0].language);
            if (locales[0].country != nullptr) {
                // SplitCode serves here to lower the case: "US" comes back as the language part
                // "us".
                first->country = SplitCode(locales[0].country).language;
            }
        }
        // SDL hands over ownership of the list. It can be freed now because SplitCode has copied
        // the text into strings.
        SDL_free(locales);
        if (first) {
            return first;
        }
    }
    return FromEnvironment();
}

std::optional<PlatformLocale> PreferredLocale(const Options& options) {
    if (options.language.empty()) {
        return PreferredLocale();
    }
    if (auto member = ParseSystemLanguage(options.language)) {
        // The first matching row wins, so Norwegian gives "no" and not "nb" or "nn", and Hebrew
        // gives "he" and not "iw".
        for (const CodeLanguage& entry : kCodes) {
            if (entry.language == *member) {
                return PlatformLocale{std::string(entry.code), {}};
            }
        }
        // The two written forms have no row in kCodes, so each gets a region that
        // SystemLanguageFromLocaleCode maps back to the same member.
        if (*member == SystemLanguage::ChineseSimplified) {
            return PlatformLocale{"zh", "cn"};
        }
        if (*member == SystemLanguage::ChineseTraditional) {
            return PlatformLocale{"zh", "tw"};
        }
        // Of all the members, Unknown alone gets this far.
        return std::nullopt;
    }
    return SplitCode(options.language);
}

SystemLanguage DetectSystemLanguage(const Options& options) {
    if (!options.language.empty()) {
        // Member names are tried before codes, so "German" and "de" both give German.
        if (auto member = ParseSystemLanguage(options.language)) {
            return *member;
        }
        return SystemLanguageFromLocaleCode(options.language);
    }
    std::optional<PlatformLocale> locale = PreferredLocale();
    if (!locale) {
        return SystemLanguage::Unknown;
    }
    // The parts are joined again for the code parser: "zh" and "tw" become "zh_tw", which gives
    // ChineseTraditional.
    return SystemLanguageFromLocaleCode(locale->country.empty() ? locale->language
                                                                : locale->language + "_" + locale->country);
}

} // namespace Platform
