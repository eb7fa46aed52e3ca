/*
 * Checks how language names and locale codes become a SystemLanguage, and where the system's
 * language is taken from. A name is parsed strictly and may give no result, while a locale code
 * always gives a language, Unknown if need be. DetectSystemLanguage builds on both: the option
 * decides if it is set, as a name or as a locale code, and otherwise the environment does. The
 * last test changes the environment of the whole process and puts it back.
 */
#include "platform/SystemLanguage.h"
#include "platform/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace Platform;

namespace {

TEST(SystemLanguage, NamesAreTheStoredFormat) {
    EXPECT_EQ(ToString(SystemLanguage::Afrikaans), "Afrikaans");
    EXPECT_EQ(ToString(SystemLanguage::German), "German");
    EXPECT_EQ(ToString(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(ToString(SystemLanguage::Unknown), "Unknown");
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    // The table must stay in the order of the enum: each name has to parse back to the value equal
    // to its index.
    for (std::size_t i = 0; i < SystemLanguageNames.size(); ++i) {
        auto parsed = ParseSystemLanguage(SystemLanguageNames[i]);
        ASSERT_TRUE(parsed.has_value()) << SystemLanguageNames[i];
        EXPECT_EQ(static_cast<std::size_t>(*parsed), i);
    }
}

TEST(SystemLanguage, ParsingIgnoresCase) {
    EXPECT_EQ(ParseSystemLanguage("german"), SystemLanguage::German);
    EXPECT_EQ(ParseSystemLanguage("CHINESESIMPLIFIED"), SystemLanguage::ChineseSimplified);
    // No match is nullopt and not Unknown, which is a name of its own.
    EXPECT_EQ(ParseSystemLanguage("Klingon"), std::nullopt);
    EXPECT_EQ(ParseSystemLanguage(""), std::nullopt);
}

TEST(SystemLanguage, FromLocaleCodes) {
    struct Case {
        const char* code;
        SystemLanguage language;
    } cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"hr", SystemLanguage::SerboCroatian},
        {"en_GB@euro", SystemLanguage::English},
        {"xx", SystemLanguage::Unknown},
    };
    // Both separators, "_" and "-", are covered, as are endings such as ".UTF-8" and "@euro".
    // Chinese is told apart by region (CN) or script (Hant) and stays plain Chinese without
    // either.
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLanguageFromLocaleCode(c.code), c.language) << c.code;
    }
}

TEST(SystemLanguage, OptionOverridesTheSystem) {
    Options options;
    options.language = "german";
    EXPECT_EQ(DetectSystemLanguage(options), SystemLanguage::German);
    options.language = "fr_CA";
    EXPECT_EQ(DetectSystemLanguage(options), SystemLanguage::French);
    // A chosen Unknown counts as an answer too.
    options.language = "Unknown";
    EXPECT_EQ(DetectSystemLanguage(options), SystemLanguage::Unknown);
}

TEST(SystemLanguage, EnvironmentNamesTheSystemLanguage) {
    // SDL reads the same variables; both ways must agree on a German environment.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // An optional keeps a variable that was not set apart from one set to an empty text, so each
    // is restored as it was.
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i) {
        if (const char* value = std::getenv(names[i])) {
            saved[i] = value;
        }
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "de_AT.UTF-8", 1);
    Options options;
    EXPECT_EQ(DetectSystemLanguage(options), SystemLanguage::German);
    auto locale = PreferredLocale();
    ASSERT_TRUE(locale.has_value());
    EXPECT_EQ(locale->language, "de");
    // The country comes in lower case, although LANG has "AT".
    EXPECT_EQ(locale->country, "at");
    ::setenv("LANG", "C", 1);
    // "C" is the locale of no particular language.
    EXPECT_EQ(DetectSystemLanguage(options), SystemLanguage::Unknown);
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

} // namespace
