/*
 * Registers the game and preset configurations, the tile set and the tile component with the type
 * registry, which must happen before data naming them is read.
 */
#include "game/Launch/GameTypes.h"

#include "game/Board/Tile.h"
#include "game/Model/GameConfig.h"
#include "game/Model/PresetConfig.h"
#include "game/Model/TileSet.h"
#include "platform/TypeRegistry.h"

namespace Sources {

void RegisterTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterDataAsset<Core::GameConfig>();
    TypeRegistry::RegisterDataAsset<Core::PresetConfig>();
    TypeRegistry::RegisterDataAsset<Scriptables::TileSet>();
    TypeRegistry::RegisterComponent<Behaviours::Tile>();
}

} // namespace Sources
