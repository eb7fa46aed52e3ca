#pragma once
// A chapter's pictures, loaded by the chapter's name. A picture's index is its identity: the board pairs by
// it, the chapter counts impressions by it, and picture i is the icon of level i on the chapter screen.

#include "platform/DataAsset.h"
#include "platform/Sprite.h"
#include "platform/Template.h"

#include <memory>
#include <vector>

namespace Sources::Scriptables {

class TileSet : public Platform::DataAsset {
public:
    // The most pictures a set holds; every chapter keeps this many impression counts.
    static constexpr int MAX_TILE_COUNT = 15;

    [[nodiscard]] const std::shared_ptr<Platform::Template>& BackgroundThemeTemplate() const noexcept {
        return backgroundThemeTemplate;
    }
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(images.size()); }
    [[nodiscard]] const std::shared_ptr<Platform::Sprite>& operator[](int index) const {
        return images.at(static_cast<std::size_t>(index));
    }
    [[nodiscard]] auto begin() const noexcept { return images.begin(); }
    [[nodiscard]] auto end() const noexcept { return images.end(); }

    void VisitFields(Platform::FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Platform::Field(v, "backgroundThemeTemplate", backgroundThemeTemplate);
        Platform::Field(v, "images", images);
    }

    std::shared_ptr<Platform::Template> backgroundThemeTemplate;
    std::vector<std::shared_ptr<Platform::Sprite>> images;
};

} // namespace Sources::Scriptables
