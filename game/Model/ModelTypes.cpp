/*
 * Registers the configuration, preset and tile set types, which has to happen before data files
 * that hold them are loaded by type name.
 */
#include "game/Model/ModelTypes.h"

#include "game/Model/GameConfig.h"
#include "game/Model/PresetConfig.h"
#include "game/Model/TileSet.h"
#include "platform/TypeRegistry.h"

namespace Sources {

void RegisterModelTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterDataAsset<Core::GameConfig>();
    TypeRegistry::RegisterDataAsset<Core::PresetConfig>();
    TypeRegistry::RegisterDataAsset<Scriptables::TileSet>();
}

} // namespace Sources
