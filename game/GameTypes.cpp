/*
 * Registers two configuration assets, the tile set asset and the tile component with the
 * platform's type registry, through a single call to RegisterTypes.
 */
#include "game/GameTypes.h"

#include "game/GameConfig.h"
#include "game/PresetConfig.h"
#include "game/Tile.h"
#include "game/TileSet.h"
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
