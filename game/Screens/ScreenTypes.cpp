#include "game/Screens/ScreenTypes.h"

#include "game/Screens/AnimationRandomize.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/Header.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/Notice.h"
#include "game/Screens/OptionSwitch.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenStatistics.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/TextCurve.h"
#include "game/Screens/Toast.h"
#include "game/Screens/TurnDeviceMessage.h"
#include "game/Screens/WindowExitConfirm.h"
#include "game/Screens/WindowHint.h"
#include "game/Screens/WindowLanguages.h"
#include "game/Screens/WindowLeaveLevel.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "platform/TypeRegistry.h"

namespace Sources {

// A new screen or window is registered here, with its template under assets/Views named after its class.
// The development tools take it up as follows: the screen pictures (--shots) picture every view as it opens,
// with nothing to add; the built-in player (--autoplay) passes only the views it knows, so a screen that
// stands in the way of play needs a move in Dev::Autoplay::Step, and a window one in HandleDialog unless a
// button named "close" or "cancel" closes it; a view that play never opens (one reached from the menu's
// buttons, a panel, a window that comes up only now and then) is pictured once the tour (--tour) opens it: a
// stop in Dev::ScreenTour::Everything (in Run as well where its keyboard focus is to be pictured).
void RegisterScreenTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<UI::ScreenMenu>();
    TypeRegistry::RegisterComponent<UI::ScreenChapter>();
    TypeRegistry::RegisterComponent<UI::Header>();
    TypeRegistry::RegisterComponent<UI::WindowExitConfirm>();
    TypeRegistry::RegisterComponent<UI::WindowRewardAndRate>();
    TypeRegistry::RegisterComponent<Behaviours::MenuChapterSelector>();
    TypeRegistry::RegisterComponent<Behaviours::ChapterLevelSelector>();
    TypeRegistry::RegisterComponent<UI::Behaviour::AnimationRandomize>();
    TypeRegistry::RegisterComponent<UI::ScreenGame>();
    TypeRegistry::RegisterComponent<UI::ScreenVictory>();
    TypeRegistry::RegisterComponent<UI::WindowStepsAreOver>();
    TypeRegistry::RegisterComponent<UI::ScreenStatistics>();
    TypeRegistry::RegisterComponent<Behaviours::StatisticsRow>();
    TypeRegistry::RegisterComponent<Behaviours::OptionSwitch>();
    TypeRegistry::RegisterComponent<UI::WindowLeaveLevel>();
    TypeRegistry::RegisterComponent<UI::TurnDeviceMessage>();
    TypeRegistry::RegisterComponent<UI::WindowHint>();
    TypeRegistry::RegisterComponent<UI::WindowLanguages>();
    TypeRegistry::RegisterComponent<UI::Toast>();
    TypeRegistry::RegisterComponent<Tarvo::TextExt::TextCurve>();
    TypeRegistry::RegisterComponent<UI::Notice>();
}

} // namespace Sources
