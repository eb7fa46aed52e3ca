#pragma once
// How a chapter can be reached. Stored as a number; only Presentation changes behaviour (a coming-soon
// chapter that cannot be entered); Paid and Stars are kept for the content's bookkeeping.

#include <cstdint>

namespace Sources::Core {

enum class AvailableContent : std::int32_t {
    None = 0,
    Paid = 1,
    Stars = 2,
    Presentation = 4,
};

[[nodiscard]] constexpr AvailableContent operator|(AvailableContent a, AvailableContent b) noexcept {
    return static_cast<AvailableContent>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
[[nodiscard]] constexpr AvailableContent operator&(AvailableContent a, AvailableContent b) noexcept {
    return static_cast<AvailableContent>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(AvailableContent value, AvailableContent flag) noexcept {
    return (value & flag) == flag;
}

} // namespace Sources::Core
