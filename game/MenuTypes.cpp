/*
 * Registers the components used outside a level: the menu and chapter screens, the header, two
 * windows, and the behaviours that serve them.
 */
#include "game/MenuTypes.h"

#include "game/AnimationRandomize.h"
#include "game/ChapterLevelSelector.h"
#include "game/Header.h"
#include "game/MenuChapterSelector.h"
#include "game/ScreenChapter.h"
#include "game/ScreenMenu.h"
#include "game/WindowExitConfirm.h"
#include "game/WindowRewardAndRate.h"
#include "platform/TypeRegistry.h"

namespace Sources {

void RegisterMenuTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<UI::ScreenMenu>();
    TypeRegistry::RegisterComponent<UI::ScreenChapter>();
    TypeRegistry::RegisterComponent<UI::Header>();
    TypeRegistry::RegisterComponent<UI::WindowExitConfirm>();
    TypeRegistry::RegisterComponent<UI::WindowRewardAndRate>();
    // Selectors and the animation behaviour are registered separately from the screens, since each
    // component type needs its own entry in the registry.
    TypeRegistry::RegisterComponent<Behaviours::MenuChapterSelector>();
    TypeRegistry::RegisterComponent<Behaviours::ChapterLevelSelector>();
    TypeRegistry::RegisterComponent<UI::Behaviour::AnimationRandomize>();
}

} // namespace Sources
