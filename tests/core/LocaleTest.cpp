/*
 * Checks how Locale splits a code into a lower-case language and country, and where the default
 * locale comes from. The splitting cases are rows of one parameterised test. The provider tests
 * start an Application with a language option and read the result through Locale::Default().
 */
#include "framework/core/Localization/Locale.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

using Platform::SystemLanguage;
using Tarvo::Locale;

namespace {

struct CodeCase {
    const char* code;
    const char* language;
    const char* country;
    const char* text;
    const char* countryCode;
};

// GoogleTest finds this overload through the namespace of CodeCase and shows the code in its
// messages instead of the raw bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.code;
}

class LocaleCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(LocaleCodes, SplitsTheCode) {
    const CodeCase& c = GetParam();
    Locale locale(c.code);
    EXPECT_EQ(locale.Language, c.language) << c.code;
    EXPECT_EQ(locale.Country, c.country) << c.code;
    EXPECT_EQ(locale.ToString(), c.text) << c.code;
    EXPECT_EQ(locale.GetCountryCode(), c.countryCode) << c.code;
}

// Four parts fall back to "en", while three parts keep the first two. Without a country, ToString
// drops the dash but GetCountryCode keeps it, as in "en-".
INSTANTIATE_TEST_SUITE_P(Examples, LocaleCodes,
                         testing::Values(CodeCase{"en-US", "en", "us", "en-us", "en-us"},
                                         CodeCase{"en", "en", "", "en", "en-"},
                                         CodeCase{"a-b-c-d", "en", "", "en", "en-"},
                                         CodeCase{"pt_BR", "pt", "br", "pt-br", "pt-br"},
                                         CodeCase{"zh-Hant-TW", "zh", "hant", "zh-hant", "zh-hant"}),
                         [](const testing::TestParamInfo<CodeCase>& info) {
                             // The index serves as the name because GoogleTest does not accept the
                             // dashes of the codes in test names.
                             return std::to_string(info.index);
                         });

TEST(Locale, LanguageAndCountryAreLowered) {
    Locale locale("DE", "AT");
    EXPECT_EQ(locale.ToString(), "de-at");
}

TEST(Locale, DefaultProviderUsesTheSystemLanguageTable) {
    using Tarvo::Implementation::DefaultLocaleProvider;
    EXPECT_EQ(DefaultLocaleProvider::Code(SystemLanguage::Ukrainian), "ua");
    EXPECT_EQ(DefaultLocaleProvider::Code(SystemLanguage::Vietnamese), "vn");
    EXPECT_EQ(DefaultLocaleProvider::Code(SystemLanguage::ChineseTraditional), "zh");
    EXPECT_EQ(DefaultLocaleProvider::Code(SystemLanguage::Unknown), "en");
    // A value outside the enumeration must give "en" too, just as Unknown does.
    EXPECT_EQ(DefaultLocaleProvider::Code(static_cast<SystemLanguage>(99)), "en");

    TestSupport::TempDir dir;
    Platform::Options options = TestSupport::HeadlessOptions(dir.Path());
    options.language = "German";
    Platform::Application app(options);
    Locale::SetProvider(std::make_unique<DefaultLocaleProvider>());
    auto locale = Locale::Default();
    // Stops the test here if there is no locale, since the next line dereferences it.
    ASSERT_TRUE(locale.has_value());
    EXPECT_EQ(locale->ToString(), "de");
}

TEST(Locale, PlatformProviderFollowsTheLanguageOption) {
    TestSupport::TempDir dir;
    Platform::Options options = TestSupport::HeadlessOptions(dir.Path());
    // The underscore form must reach the locale split and lowered, as "pt" and "br".
    options.language = "pt_BR";
    Platform::Application app(options);
    auto locale = Locale::Default();
    ASSERT_TRUE(locale.has_value());
    EXPECT_EQ(locale->ToString(), "pt-br");
}

} // namespace
