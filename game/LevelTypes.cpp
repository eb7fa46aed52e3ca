/*
 * Registers the level screen, the victory screen and the window for running out of steps as
 * components in the type registry.
 */
#include "game/LevelTypes.h"

#include "game/ScreenGame.h"
#include "game/ScreenVictory.h"
#include "game/WindowStepsAreOver.h"
#include "platform/TypeRegistry.h"

namespace Sources {

void RegisterLevelTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<UI::ScreenGame>();
    TypeRegistry::RegisterComponent<UI::ScreenVictory>();
    TypeRegistry::RegisterComponent<UI::WindowStepsAreOver>();
}

} // namespace Sources
