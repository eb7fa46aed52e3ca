/*
 * Holds the authored data of a chapter and lists its fields for a visitor, so one description
 * serves whatever reads them.
 */
#pragma once
// One authored chapter. Its name is also the path of its tile set.

#include "game/Model/AvailableContent.h"
#include "game/Model/LevelConfig.h"
#include "platform/Fields.h"
#include "platform/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Sources::Core {

struct ChapterConfig {
    std::string name;
    std::shared_ptr<Platform::Sprite> preview;
    std::shared_ptr<Platform::Sprite> giftBoxIcon;
    AvailableContent available = AvailableContent::None;
    // Its size decides how many levels Chapter builds and how long the stored level list becomes.
    std::vector<LevelConfig> levels;

    // The strings are the field names given to the visitor; renaming one breaks data written with
    // the old name.
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "name", name);
        Platform::Field(v, "preview", preview);
        Platform::Field(v, "giftBoxIcon", giftBoxIcon);
        Platform::Field(v, "available", available);
        Platform::Field(v, "levels", levels);
    }
};

} // namespace Sources::Core
