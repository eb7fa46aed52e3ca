/*
 * Makes the tile component known to the platform's type registry.
 */
#include "game/Board/BoardTypes.h"

#include "game/Board/Tile.h"
#include "platform/TypeRegistry.h"

namespace Sources {

void RegisterBoardTypes() {
    Platform::TypeRegistry::RegisterComponent<Behaviours::Tile>();
}

} // namespace Sources
