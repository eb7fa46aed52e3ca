#pragma once

#include "platform/Fields.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarvo::Ads::Units {

enum class AdUnitState : std::int32_t {
    Empty = 0,     // holds no ad; networks load only units in this state
    Loading = 1,   // a load request is under way
    Loaded = 2,    // ready to show
    Displayed = 3, // on screen
    Clicked = 4,   // the user opened the ad
    Closed = 5,    // closed by the user, or a banner taken off screen
    Error = 6,     // loading or showing failed; the unit's Error() says why
    Disable = 7,   // never entered by the units of this program
};

[[nodiscard]] std::string_view ToString(AdUnitState state) noexcept;

} // namespace Tarvo::Ads::Units

template <> struct Platform::EnumNames<Tarvo::Ads::Units::AdUnitState> {
    static constexpr std::array<std::string_view, 8> values{"Empty",   "Loading", "Loaded", "Displayed",
                                                            "Clicked", "Closed",  "Error",  "Disable"};
    static constexpr std::span<const std::string_view> names{values};
};
