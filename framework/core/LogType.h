#pragma once
// Which kinds of log lines a logger allows; a set of flags.

#include <cstdint>

namespace Tarvo {

enum class LogType : std::uint8_t {
    Disable = 0,
    Debug = 1,
    Info = 2,
    Warning = 4,
    Error = 8,
    Normal = 14,
    Important = 12,
    All = 15,
};

[[nodiscard]] constexpr LogType operator|(LogType a, LogType b) noexcept {
    return static_cast<LogType>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr LogType operator&(LogType a, LogType b) noexcept {
    return static_cast<LogType>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// Whether every flag of `flag` is set in `set`.
[[nodiscard]] constexpr bool HasFlag(LogType set, LogType flag) noexcept {
    return (set & flag) == flag;
}

} // namespace Tarvo
