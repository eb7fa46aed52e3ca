#pragma once
// The channels sounds play on; each can be muted on its own.

#include "platform/Fields.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarvo {

enum class AudioChannel : std::uint8_t {
    Sound = 0,
    Music = 1,
    Voice = 2,
    Ambient = 3,
    Custom = 4,
};

inline constexpr int AudioChannelCount = 5;

} // namespace Tarvo

template <> struct Platform::EnumNames<Tarvo::AudioChannel> {
    static constexpr std::array<std::string_view, 5> values{"Sound", "Music", "Voice", "Ambient", "Custom"};
    static constexpr std::span<const std::string_view> names{values};
};
