/*
 * Builds locales from a language and country pair or from a code, and answers Default through a
 * replaceable provider. One provider asks the device for its locale, the other maps the device's
 * system language through a code table. Both constructors lower the case of the parts they take.
 */
#include "framework/core/Localization/Locale.h"

#include "platform/Device.h"
#include "platform/Statics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace Tarvo {

using Platform::SystemLanguage;

namespace {

std::string Lowered(std::string_view text) {
    std::string result(text);
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char for
    // bytes above 127.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return result;
}

// The platform's own provider until one is set.
struct Providers {
    std::unique_ptr<Implementation::IPlatformLocaleProvider> current =
        std::make_unique<Implementation::AndroidLocaleProvider>();
};

std::unique_ptr<Implementation::IPlatformLocaleProvider>& CurrentProvider() {
    static Platform::ProcessWide<Providers> providers;
    return providers.Get().current;
}

// Indexed by the numeric value of SystemLanguage, so the order must follow that enumeration and
// repeated codes must keep their places.
constexpr std::array<std::string_view, 43> kCodes{
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
    "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
    "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "ua", "vn", "zh", "zh", "en",
};

} // namespace

Locale::Locale(std::string_view language, std::string_view country)
    : Language(Lowered(language)), Country(Lowered(country)) {}

Locale::Locale(std::string_view code) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = code.find_first_of("-_", start);
        // "pt_BR" is cut at index 2 into "pt" and "BR", giving "pt" and "br". Without a separator
        // the whole rest is taken, so an empty code yields one empty part and an empty language.
        parts.push_back(code.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() == 1) {
        Language = Lowered(parts[0]);
    } else if (parts.size() == 2 || parts.size() == 3) {
        Language = Lowered(parts[0]);
        // The second part is taken as it stands: "zh-Hant-TW" gives the country "hant", and "TW"
        // is dropped.
        Country = Lowered(parts[1]);
    } else {
        Language = "en";
    }
}

Implementation::IPlatformLocaleProvider& Locale::Provider() {
    return *CurrentProvider();
}

void Locale::SetProvider(std::unique_ptr<Implementation::IPlatformLocaleProvider> provider) {
    // A null provider is ignored, so Provider() can dereference the pointer without a test.
    // Setting a new one destroys the old, which ends references obtained from Provider().
    if (provider) {
        CurrentProvider() = std::move(provider);
    }
}

std::optional<Locale> Locale::Default() {
    return Provider().GetPlatformLocale();
}

std::string Locale::GetCountryCode() const {
    return Language + "-" + Country;
}

std::string Locale::ToString() const {
    // Lowered again because Language and Country are public and may have been changed. With no
    // country, "en-" loses its hyphen and becomes "en".
    std::string text = Lowered(GetCountryCode());
    while (!text.empty() && text.back() == '-') {
        text.pop_back();
    }
    return text;
}

namespace Implementation {

std::optional<Locale> AndroidLocaleProvider::GetPlatformLocale() {
    std::optional<Platform::PlatformLocale> locale = Platform::Device::Locale();
    if (!locale) {
        return std::nullopt;
    }
    return Locale(locale->language, locale->country);
}

std::string_view DefaultLocaleProvider::Code(SystemLanguage language) noexcept {
    auto index = static_cast<std::size_t>(language);
    // A value outside the table gives "en"; a negative one becomes a huge index and fails the same
    // test.
    return index < kCodes.size() ? kCodes[index] : std::string_view("en");
}

std::optional<Locale> DefaultLocaleProvider::GetPlatformLocale() {
    return Locale(Code(Platform::Device::Language()));
}

} // namespace Implementation

} // namespace Tarvo
