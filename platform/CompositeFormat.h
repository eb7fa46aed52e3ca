#pragma once
// Composite formatting: "{0} of {1}" with the arguments' texts in place of the numbered items. "{{" and "}}"
// stand for single braces. An item outside the arguments, or a lone brace, is a format error.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string CompositeFormat(std::string_view format, std::span<const std::string> args);

} // namespace Platform
