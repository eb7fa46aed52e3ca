/*
 * Builds ad requests as lists that keep the order of adding, finds extras by walking the list, and
 * defines the command-line options that tune the simulated ads.
 */
#include "platform/sdk/MobileAds.h"

#include "platform/Options.h"

#include <algorithm>

namespace Platform::Sdk {

const AdSize AdSize::Banner{320, 50, false};
const AdSize AdSize::FullWidth{0, 0, true};

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    auto& extras = _request._extras;
    auto found =
        std::find_if(extras.begin(), extras.end(), [&](const auto& extra) { return extra.first == key; });
    if (found != extras.end()) {
        // Replacing in place keeps the key's first position: adding a=1, b=2, a=3 leaves a=3, b=2.
        // Position matters, because requests compare equal only when their extras are in the same
        // order.
        found->second = std::move(value);
    } else {
        extras.emplace_back(std::move(key), std::move(value));
    }
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
    _request._keywords.push_back(std::move(keyword));
    return *this;
}

std::optional<std::string> AdRequest::GetExtra(const std::string& key) const {
    for (const auto& [name, value] : _extras) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

void MobileAds::DefineOptions(CommandLine& commandLine) {
    commandLine.Define("ads-fill", "RATE", "simulated ads: share of ad loads that fill, 0 to 1 (default 1)");
    commandLine.Define("ads-delay", "SECONDS", "simulated ads: time an ad load takes (default 1)");
}

} // namespace Platform::Sdk
