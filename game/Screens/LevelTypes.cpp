/*
 * Adds three component types to the platform's registry in one call, which must come before
 * anything looks them up by name.
 */
#include "game/Screens/LevelTypes.h"

#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "platform/TypeRegistry.h"

namespace Sources {

void RegisterLevelTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<UI::ScreenGame>();
    TypeRegistry::RegisterComponent<UI::ScreenVictory>();
    TypeRegistry::RegisterComponent<UI::WindowStepsAreOver>();
}

} // namespace Sources
