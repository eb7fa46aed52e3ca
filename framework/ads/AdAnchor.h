#pragma once

#include "platform/Fields.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarvo::Ads {

// The screen edge a banner is shown at.
enum class AdAnchor : std::int32_t { Top = 0, Bottom = 1 };

} // namespace Tarvo::Ads

template <> struct Platform::EnumNames<Tarvo::Ads::AdAnchor> {
    static constexpr std::array<std::string_view, 2> values{"Top", "Bottom"};
    static constexpr std::span<const std::string_view> names{values};
};
