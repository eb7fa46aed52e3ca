/*
 * Turns the children of marker objects into stored lists of positions, and picks the list that
 * fits the current screen. Readers use the lists alone; the markers matter only while Update runs.
 */
#include "game/Model/PresetConfig.h"

#include "framework/core/WorldScreenRectangle.h"
#include "game/Model/Game.h"

namespace Sources::Core {

namespace {

std::vector<Platform::Vector2> ChildPositions(Platform::Transform& marker) {
    std::vector<Platform::Vector2> positions;
    positions.reserve(static_cast<std::size_t>(marker.ChildCount()));
    for (int i = 0; i < marker.ChildCount(); ++i) {
        // Local to the marker, so moving the marker itself does not shift the layout; the depth is
        // dropped.
        const Platform::Vector3& p = marker.GetChild(i)->LocalPosition();
        positions.emplace_back(p.x, p.y);
    }
    return positions;
}

} // namespace

const std::vector<Platform::Vector2>& PresetConfig::Positions() const {
    return Positions(Game::Screen().Ratio());
}

void PresetConfig::Update() {
    if (Platform::Transform* phone = phonePreset.Get()) {
        phonePositions = ChildPositions(*phone);
        // The count follows the phone set alone; a tablet marker does not change it.
        count = static_cast<int>(phonePositions.size());
    }
    if (Platform::Transform* tablet = tabletPreset.Get()) {
        tabletPositions = ChildPositions(*tablet);
    }
    // With the markers cleared, a repeated Update finds none and keeps the lists it took before.
    phonePreset = {};
    tabletPreset = {};
}

void PresetConfig::VisitFields(Platform::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Platform::Field(v, "tabletPreset", tabletPreset);
    Platform::Field(v, "phonePreset", phonePreset);
    Platform::Field(v, "phonePositions", phonePositions);
    Platform::Field(v, "tabletPositions", tabletPositions);
    Platform::Field(v, "count", count);
}

} // namespace Sources::Core
