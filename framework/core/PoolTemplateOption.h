#pragma once

#include "platform/Fields.h"

#include <span>
#include <string_view>

namespace Tarvo {

// What a PoolSerializable's reset does to an instance's local scale or rotation.
enum class PoolTemplateOption {
    Ignore = 0, // leave it as it is
    Reset = 1,  // scale (1, 1, 1), or no rotation
    Preset = 2, // the template's local value
};

} // namespace Tarvo

template <> struct Platform::EnumNames<Tarvo::PoolTemplateOption> {
    static constexpr std::string_view values[] = {"Ignore", "Reset", "Preset"};
    static constexpr std::span<const std::string_view> names{values};
};
