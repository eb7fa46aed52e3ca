/*
 * Hands the component classes of the menu and chapter screens, their header, windows and selectors
 * to the type registry in one call.
 */
#include "game/Screens/MenuTypes.h"

#include "game/Screens/AnimationRandomize.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/Header.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/WindowExitConfirm.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "platform/TypeRegistry.h"

namespace Sources {

// Holds no state and reports nothing back. A registration names the class itself, so a new
// component needs its header included above as well as its line here.
void RegisterMenuTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<UI::ScreenMenu>();
    TypeRegistry::RegisterComponent<UI::ScreenChapter>();
    TypeRegistry::RegisterComponent<UI::Header>();
    TypeRegistry::RegisterComponent<UI::WindowExitConfirm>();
    TypeRegistry::RegisterComponent<UI::WindowRewardAndRate>();
    TypeRegistry::RegisterComponent<Behaviours::MenuChapterSelector>();
    TypeRegistry::RegisterComponent<Behaviours::ChapterLevelSelector>();
    TypeRegistry::RegisterComponent<UI::Behaviour::AnimationRandomize>();
}

} // namespace Sources
