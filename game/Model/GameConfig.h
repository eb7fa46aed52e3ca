#pragma once
// The game's authored configuration, the data asset "GameConfig".

#include "game/Model/ChapterConfig.h"
#include "game/Model/ChapterSettings.h"
#include "game/Model/Sfx.h"
#include "game/Model/Vfx.h"
#include "platform/DataAsset.h"
#include "platform/Material.h"

#include <memory>
#include <vector>

namespace Sources::Core {

class GameConfig : public Platform::DataAsset {
public:
    void VisitFields(Platform::FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Platform::Field(v, "grayscaleMaterial", grayscaleMaterial);
        Platform::Field(v, "vfx", vfx);
        Platform::Field(v, "sfx", sfx);
        Platform::Field(v, "chapterSettings", chapterSettings);
        Platform::Field(v, "chapters", chapters);
    }

    // Authored for the chapter pictures' look; the code does not read it.
    std::shared_ptr<Platform::Material> grayscaleMaterial;
    Vfx vfx;
    Sfx sfx;
    ChapterSettings chapterSettings;
    // In play order; their number is the number of chapters.
    std::vector<ChapterConfig> chapters;
};

} // namespace Sources::Core
