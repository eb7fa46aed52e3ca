#pragma once
// One authored level: the tile layout and the steps the player has.

#include "game/Model/PresetConfig.h"
#include "platform/Fields.h"

#include <memory>

namespace Sources::Core {

struct LevelConfig {
    std::shared_ptr<PresetConfig> preset;
    int stepsCount = 0;

    [[nodiscard]] const std::shared_ptr<PresetConfig>& Preset() const noexcept { return preset; }
    [[nodiscard]] int TileCount() const noexcept { return preset ? preset->Count() : 0; }
    [[nodiscard]] int StepsCount() const noexcept { return stepsCount; }

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "preset", preset);
        Platform::Field(v, "stepsCount", stepsCount);
    }
};

} // namespace Sources::Core
