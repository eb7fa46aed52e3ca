/*
 * Chooses the screen from the current level in the game data; with no level set, it goes to the
 * chapter screen.
 */
#include "game/Screens/LevelExit.h"

#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenMenu.h"

namespace Sources::UI {

void LevelExit::Leave() {
    auto& ui = Core::Game::UI();
    const Level* level = Core::Game::Data().Level;
    if (level != nullptr && level->IsExtra()) {
        ui.TransitionTo<ScreenMenu>();
    } else {
        ui.TransitionTo<ScreenChapter>();
    }
}

} // namespace Sources::UI
