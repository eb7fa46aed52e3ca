/*
 * Keeps one process-wide list of layer names, in which a name's index is its drawing order. Define
 * makes sure that "Default" is in the list, and Value relies on that for its fallback.
 */
#include "platform/SortingLayers.h"

#include "platform/Statics.h"

#include <algorithm>

namespace Platform {

namespace {

struct Layers {
    std::vector<std::string> names{"Default"};
};

std::vector<std::string>& List() {
    static ProcessWide<Layers> layers;
    return layers.Get().names;
}

} // namespace

void SortingLayers::Define(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        names.insert(names.begin(), "Default");
    }
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

bool SortingLayers::Exists(std::string_view name) {
    const auto& names = List();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// With {"Back", "Default"}, "Back" gives 0, while "Default" and any unknown name give 1.
int SortingLayers::Value(std::string_view name) {
    const auto& names = List();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        it = std::find(names.begin(), names.end(), "Default");
    }
    return static_cast<int>(it - names.begin());
}

} // namespace Platform
