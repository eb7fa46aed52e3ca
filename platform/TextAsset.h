#pragma once
// A text file of the assets folder, read as it is (UTF-8).

#include "platform/Asset.h"

#include <string>

namespace Platform {

class TextAsset final : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : _text(std::move(text)) {}

    [[nodiscard]] const std::string& Text() const noexcept { return _text; }

private:
    std::string _text;
};

} // namespace Platform
