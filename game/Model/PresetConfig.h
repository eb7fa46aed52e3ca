#pragma once
// A board layout: tile centres relative to the board's centre, one set for wide screens and one for
// narrower ones. The layouts are symmetric about the centre (the board's fitting relies on it).

#include "platform/DataAsset.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <vector>

namespace Sources::Core {

class PresetConfig : public Platform::DataAsset {
public:
    // Screens at least this much wider than high use the phone positions.
    static constexpr float PhoneRatio = 1.5f;

    [[nodiscard]] int Count() const noexcept { return count; }
    // The positions for the game's screen (Game::Screen's ratio).
    [[nodiscard]] const std::vector<Platform::Vector2>& Positions() const;
    [[nodiscard]] const std::vector<Platform::Vector2>& Positions(float screenRatio) const noexcept {
        return screenRatio >= PhoneRatio ? phonePositions : tabletPositions;
    }
    [[nodiscard]] auto begin() const { return Positions().begin(); }
    [[nodiscard]] auto end() const { return Positions().end(); }

    // Authoring: takes the positions from the children of the marker objects, then forgets the markers.
    void Update();

    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Transform> tabletPreset;
    Platform::Ref<Platform::Transform> phonePreset;
    std::vector<Platform::Vector2> phonePositions;
    std::vector<Platform::Vector2> tabletPositions;
    int count = 0;
};

} // namespace Sources::Core
