#pragma once
// A language-and-country pair in lower case ("en", "us"), from the operating system's locale service or
// from a table of the device's system language.

#include "platform/SystemLanguage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo {

namespace Implementation {
class IPlatformLocaleProvider;
}

class Locale {
public:
    Locale(std::string_view language, std::string_view country);
    // "en", "en-US", "pt_BR" (a third part is ignored); any other number of parts gives "en" with no country.
    explicit Locale(std::string_view code);

    std::string Language;
    // Empty when not set.
    std::string Country;

    // The provider that Default asks; initially the operating system's locale service.
    [[nodiscard]] static Implementation::IPlatformLocaleProvider& Provider();
    static void SetProvider(std::unique_ptr<Implementation::IPlatformLocaleProvider> provider);
    [[nodiscard]] static std::optional<Locale> Default();

    // Language + "-" + Country.
    [[nodiscard]] std::string GetCountryCode() const;
    // The country code in lower case without trailing hyphens: "en-us", or "en".
    [[nodiscard]] std::string ToString() const;
};

namespace Implementation {

class IPlatformLocaleProvider {
public:
    virtual ~IPlatformLocaleProvider() = default;
    [[nodiscard]] virtual std::optional<Locale> GetPlatformLocale() = 0;
};

// The operating system's default locale, as reported.
class AndroidLocaleProvider final : public IPlatformLocaleProvider {
public:
    std::optional<Locale> GetPlatformLocale() override;
};

// A locale made from the code that a table gives for the device's system language.
class DefaultLocaleProvider final : public IPlatformLocaleProvider {
public:
    std::optional<Locale> GetPlatformLocale() override;
    [[nodiscard]] static std::string_view Code(Platform::SystemLanguage language) noexcept;
};

} // namespace Implementation

} // namespace Tarvo
