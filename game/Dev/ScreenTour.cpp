#include "game/Dev/ScreenTour.h"

#include "framework/core/Loop.h"
#include "framework/ui/FocusNavigator.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Board/Desk.h"
#include "game/Board/Tile.h"
#include "game/Dev/ViewShots.h"
#include "game/Model/Chapter.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Model/Game.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenStatistics.h"
#include "game/Screens/WindowLeaveLevel.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "game/Services/Ads.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Options.h"
#include "platform/SceneObject.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <memory>

namespace Sources::Dev {

using Core::Game;

namespace {

// Frames the tour waits at each stop, for the view to settle and the focus to be drawn.
constexpr int SettleFrames = 45;

Platform::Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
        co_await Platform::WaitForNextFrame{};
    }
}

// Until nothing opens, closes or changes.
Platform::Routine Settled() {
    auto& ui = Game::UI();
    for (int i = 0; i < 600; ++i) {
        bool moving = ui.ActiveScreen() == nullptr || ui.ActiveScreen()->IsTransition();
        for (const auto& view : ui.DialogLayer().Views()) {
            moving = moving || (view.Get() != nullptr && view->IsTransition());
        }
        if (!moving) {
            break;
        }
        co_await Platform::WaitForNextFrame{};
    }
    co_await Frames(SettleFrames);
}

void ShowFocus() {
    if (Tarvo::UI::FocusNavigator* focus = Game::UI().Focus()) {
        focus->SetShown(true);
    }
}

void Press(Platform::Key key) {
    Platform::Input::QueueKey(key);
}

} // namespace

void ScreenTour::DefineOptions(Platform::CommandLine& commandLine) {
    commandLine.Define(
        Option, "",
        "visit the settings panel, the statistics and the windows with the focus shown, for the "
        "pictures of --shots, then quit");
}

void ScreenTour::Initialize() {
    if (Platform::Application::Current().GetOptions().Has(Option)) {
        Tarvo::Loop::StartRoutine(Run());
    }
}

Platform::Routine ScreenTour::Run() {
    auto& ui = Game::UI();
    while (dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen()) == nullptr || !ui.DialogLayer().Views().empty()) {
        // A window that presents a chapter may open over the menu first: it is closed.
        if (!ui.DialogLayer().Views().empty()) {
            ui.CloseDialogs();
        }
        co_await Platform::WaitForNextFrame{};
    }
    ShowFocus();
    co_await Settled();
    ViewShots::Take("ScreenMenu_Focus");

    // The settings and the player's options, the focus on the first option.
    auto* menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());
    menu->SwitchSettingsPanel();
    if (Platform::SceneObject* options = menu->panelSettings->Find("Options")) {
        ui.Focus()->MoveWithin(*options);
    }
    co_await Frames(SettleFrames);
    ViewShots::Take("ScreenMenu_Options");
    // The panel's language button closes it and opens the list of languages.
    if (menu->buttonLanguage.Get() != nullptr) {
        Platform::EventSystem::Activate(menu->buttonLanguage->GetSceneObject());
        co_await Settled();
        ui.CloseDialogs();
        co_await Settled();
    }
    if (menu->panelSettings->ActiveSelf()) {
        menu->SwitchSettingsPanel();
    }

    ui.TransitionTo<UI::ScreenStatistics>();
    co_await Settled();
    Press(Platform::Key::Escape);
    co_await Settled();

    // The back key on the menu asks before quitting.
    Press(Platform::Key::Escape);
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());

    // A chapter, the next level in it, and the question before leaving the level.
    Chapter* active = ChapterHelpers::FindActive(Game::Chapters());
    for (const auto& selector : menu->chapters) {
        if (selector.Get() != nullptr && selector->GetChapter() == active) {
            menu->OnSelect(*selector);
        }
    }
    co_await Settled();
    Press(Platform::Key::Enter);
    co_await std::make_shared<Platform::WaitUntil>([&ui] {
        auto* level = dynamic_cast<UI::ScreenGame*>(ui.ActiveScreen());
        return level != nullptr && level->IsPlaying();
    });
    co_await Settled();
    Press(Platform::Key::Escape);
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();

    // The offer of more steps as a level makes it when they are over; the level is then left, as the leave
    // window's own button does, for the chapter screen and the menu.
    (void)ui.Create<UI::WindowStepsAreOver>().Open(UI::ScreenGame::ExtraSteps);
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    Press(Platform::Key::Escape);
    co_await Settled();
    UI::WindowLeaveLevel* leave = nullptr;
    if (ui.FindActive(leave) && leave->buttonLeave.Get() != nullptr) {
        Platform::EventSystem::Activate(leave->buttonLeave->GetSceneObject());
    }
    co_await Settled();
    Press(Platform::Key::Escape);
    co_await Settled();

    // The window that presents a newly opened chapter, over the menu.
    if (active != nullptr) {
        (void)ui.Create<UI::WindowRewardAndRate>().Open(*active);
        co_await Settled();
        ui.CloseDialogs();
        co_await Settled();
    }

    // The daily board, dealt and turned down.
    menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());
    if (menu != nullptr) {
        menu->ButtonDailyOnClicked();
        // Dealt, shown and turned down.
        co_await std::make_shared<Platform::WaitUntil>([&ui] {
            auto* level = dynamic_cast<UI::ScreenGame*>(ui.ActiveScreen());
            if (level == nullptr || !level->IsPlaying() || level->GetDesk() == nullptr) {
                return false;
            }
            const auto& tiles = level->GetDesk()->Tiles();
            return std::none_of(tiles.begin(), tiles.end(),
                                [](const Behaviours::Tile* tile) { return tile->IsAnimated(); });
        });
        co_await Settled();
        ViewShots::Take("ScreenGame_Daily");
    }

    // A full-screen ad over it all, with the focus on its close; the back key closes it.
    auto& interstitial = Game::Ads().Interstitial();
    for (int i = 0; i < 600 && !interstitial.IsReady(); ++i) {
        co_await Platform::WaitForNextFrame{};
    }
    if (interstitial.IsReady()) {
        interstitial.Show();
        co_await Frames(SettleFrames);
        ViewShots::Take("FullScreenAd");
        Press(Platform::Key::Escape);
        co_await Frames(SettleFrames);
    }
    Platform::Application::Current().RequestQuit();
}

} // namespace Sources::Dev
