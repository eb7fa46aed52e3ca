#pragma once
// Named drawing layers, drawn in the order they are listed; within a layer, by sorting order. The game may
// define its own list; "Default" is always there.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SortingLayers {
public:
    // Replaces the list; "Default" is added at the front when missing.
    static void Define(std::vector<std::string> names);
    [[nodiscard]] static const std::vector<std::string>& Names();
    [[nodiscard]] static bool Exists(std::string_view name);
    // Position in the drawing order; an unknown name draws as "Default".
    [[nodiscard]] static int Value(std::string_view name);
};

} // namespace Platform
