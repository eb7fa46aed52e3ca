/*
 * Looks up a state's printable name by its number; a negative value wraps to a huge index and
 * gives "Unknown".
 */
#include "framework/ads/Units/AdUnitState.h"

namespace Tarvo::Ads::Units {

std::string_view ToString(AdUnitState state) noexcept {
    const auto& names = Platform::EnumNames<AdUnitState>::values;
    auto index = static_cast<std::size_t>(state);
    return index < names.size() ? names[index] : std::string_view("Unknown");
}

} // namespace Tarvo::Ads::Units
