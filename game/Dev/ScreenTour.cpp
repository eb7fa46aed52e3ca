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
#include "game/Model/Translation.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/Notice.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenStatistics.h"
#include "game/Screens/Toast.h"
#include "game/Screens/WindowHint.h"
#include "game/Screens/WindowLeaveLevel.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "game/Services/Ads.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Options.h"
#include "platform/SceneObject.h"
#include "platform/sdk/MobileAdsSimulator.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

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

void HideFocus() {
    if (Tarvo::UI::FocusNavigator* focus = Game::UI().Focus()) {
        focus->SetShown(false);
    }
}

// Until the condition holds, for at most ten seconds of frames.
Platform::Routine Until(std::function<bool()> condition) {
    for (int i = 0; i < 600 && !condition(); ++i) {
        co_await Platform::WaitForNextFrame{};
    }
}

// A full-screen ad as it shows, pictured, then closed as a player closes it.
Platform::Routine FullScreenAd(std::string name) {
    co_await Until([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); });
    co_await Frames(SettleFrames);
    ViewShots::Take(name);
    (void)Platform::Sdk::MobileAdsSimulator::CloseFullScreen();
    co_await Settled();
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
    menu->ButtonLanguageOnClicked();
    co_await Settled();
    ViewShots::Take("WindowLanguages_Focus");
    ui.CloseDialogs();
    co_await Settled();

    ui.TransitionTo<UI::ScreenStatistics>();
    co_await Settled();
    Press(Platform::Key::Escape);
    co_await Settled();

    // The back key on the menu asks before quitting.
    Press(Platform::Key::Escape);
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    co_await Daily();
    menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());
    if (menu == nullptr) {
        Platform::Application::Current().RequestQuit();
        co_return;
    }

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
        // On a first start the first level's hint comes up and holds the level until it is closed.
        if (ui.IsActive<UI::WindowHint>()) {
            ui.CloseDialogs<UI::WindowHint>();
        }
        auto* level = dynamic_cast<UI::ScreenGame*>(ui.ActiveScreen());
        return level != nullptr && level->IsPlaying();
    });
    co_await Settled();
    Press(Platform::Key::Escape);
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    co_await Everything();
    Platform::Application::Current().RequestQuit();
}

Platform::Routine ScreenTour::Daily() {
    auto& ui = Game::UI();
    auto* menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());
    if (menu == nullptr) {
        co_return;
    }
    // The window that presents a newly opened chapter, over the menu.
    if (Game::Chapters().size() > 1) {
        (void)ui.Create<UI::WindowRewardAndRate>().Open(*Game::Chapters()[1]);
        co_await Settled();
        ViewShots::Take("WindowRewardAndRate_Focus");
        ui.CloseDialogs();
        co_await Settled();
    }

    // The daily board, dealt, shown and turned down (the preview of a large board outlasts Until).
    menu->ButtonDailyOnClicked();
    co_await std::make_shared<Platform::WaitUntil>([&ui] {
        auto* level = dynamic_cast<UI::ScreenGame*>(ui.ActiveScreen());
        if (level == nullptr || !level->IsPlaying() || level->GetDesk() == nullptr) {
            return false;
        }
        const auto& tiles = level->GetDesk()->Tiles();
        return std::none_of(tiles.begin(), tiles.end(), [](const Behaviours::Tile* tile) {
            return tile->IsOpened() || tile->IsAnimated();
        });
    });
    co_await Settled();
    ViewShots::Take("ScreenGame_Daily");

    // The offer of more steps over it, and the video that the focus asks for, with the focus on its close.
    (void)ui.Create<UI::WindowStepsAreOver>().Open(UI::ScreenGame::ExtraSteps);
    co_await Settled();
    auto& rewarded = Game::Ads().Rewarded();
    co_await Until([&rewarded] { return rewarded.IsReady(); });
    co_await Frames(2);
    ViewShots::Take("WindowStepsAreOver_Focus");
    if (rewarded.IsReady()) {
        Press(Platform::Key::Enter);
        co_await Until([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); });
        co_await Frames(SettleFrames);
        ViewShots::Take("FullScreenAd");
        Press(Platform::Key::Escape);
        co_await Frames(2);
    }
    ui.CloseDialogs();
    co_await Settled();

    // Left with the leave window's own button, for the menu.
    Press(Platform::Key::Escape);
    co_await Settled();
    UI::WindowLeaveLevel* leave = nullptr;
    if (ui.FindActive(leave) && leave->buttonLeave.Get() != nullptr) {
        Platform::EventSystem::Activate(leave->buttonLeave->GetSceneObject());
    }
    co_await Until([&ui] { return dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen()) != nullptr; });
    co_await Settled();
}

Platform::Routine ScreenTour::Everything() {
    auto& ui = Game::UI();
    HideFocus();

    // In the level: its settings panel, then the windows that play brings up only now and then.
    if (auto* level = dynamic_cast<UI::ScreenGame*>(ui.ActiveScreen());
        level != nullptr && level->buttonSettings) {
        co_await Frames(SettleFrames);
        ViewShots::Take("ScreenGame");
        level->buttonSettings->Press();
        co_await Frames(SettleFrames);
        ViewShots::Take("ScreenGame_Settings");
        level->buttonSettings->Press();
        co_await Frames(2);
        level->OnBackKey();
        co_await Settled();
        ui.CloseDialogs();
        co_await Settled();
    }
    (void)ui.Create<UI::WindowHint>().Open();
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    (void)ui.Create<UI::WindowStepsAreOver>().Open(UI::ScreenGame::ExtraSteps);
    co_await Settled();
    auto& rewarded = Game::Ads().Rewarded();
    co_await Until([&rewarded] { return rewarded.IsReady(); });
    if (rewarded.IsReady()) {
        rewarded.Show();
        co_await FullScreenAd("RewardedAd");
    }
    ui.CloseDialogs();
    co_await Settled();

    // The ad between levels (the victory itself is pictured in play).
    // Due only once the second level is won or after a few levels.
    auto& interstitial = Game::Ads().Interstitial();
    if (interstitial.IsAvailable()) {
        co_await Until([&interstitial] { return interstitial.IsReady(); });
    }
    if (interstitial.IsReady()) {
        interstitial.Show();
        co_await FullScreenAd("InterstitialAd");
    }

    // The menu: its settings, the languages, a chapter opened, the exit window, the statistics, what a locked
    // chapter says and the notice of a page that cannot be opened.
    ui.TransitionTo<UI::ScreenMenu>();
    co_await Settled();
    auto* menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());
    if (menu == nullptr) {
        co_return;
    }
    menu->SwitchSettingsPanel();
    co_await Frames(SettleFrames);
    ViewShots::Take("ScreenMenu_Settings");
    // The language list closes the panel as it opens.
    menu->ButtonLanguageOnClicked();
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    if (Game::Chapters().size() > 1) {
        (void)ui.Create<UI::WindowRewardAndRate>().Open(*Game::Chapters()[1]);
        co_await Settled();
        ui.CloseDialogs();
        co_await Settled();
    }
    if (menu->buttonExit) {
        menu->buttonExit->Press();
    }
    co_await Settled();
    ui.CloseDialogs();
    co_await Settled();
    menu->ButtonStatisticsOnClicked();
    co_await Settled();
    ui.TransitionTo<UI::ScreenMenu>();
    co_await Settled();
    menu = dynamic_cast<UI::ScreenMenu*>(ui.ActiveScreen());
    if (menu == nullptr) {
        co_return;
    }
    for (const auto& selector : menu->chapters) {
        if (selector.Get() != nullptr && selector->IsBlocked()) {
            menu->OnSelect(*selector);
            break;
        }
    }
    co_await Frames(SettleFrames);
    ViewShots::Take("ScreenMenu_Locked");
    co_await Until([menu] { return menu->toast.Get() == nullptr || menu->toast->Shown().empty(); });
    if (menu->buttonPolicy) {
        UI::Notice::Show(Translation::PolicyUnavailable, *menu->buttonPolicy);
        co_await Frames(SettleFrames);
        ViewShots::Take("Notice");
        co_await Platform::WaitForSeconds{UI::Notice::ShownSeconds + 2 * UI::Notice::FadeSeconds};
    }

    // A chapter screen, and what a locked level says.
    Chapter* active = ChapterHelpers::FindActive(Game::Chapters());
    for (const auto& selector : menu->chapters) {
        if (selector.Get() != nullptr && selector->GetChapter() == active) {
            menu->OnSelect(*selector);
        }
    }
    co_await Settled();
    auto* chapter = dynamic_cast<UI::ScreenChapter*>(ui.ActiveScreen());
    if (chapter != nullptr && active != nullptr && !active->Levels().empty()) {
        HideFocus();
        ViewShots::Take("ScreenChapter");
        chapter->SayWhatOpens(*active->Levels().back());
        co_await Frames(SettleFrames);
        ViewShots::Take("ScreenChapter_Locked");
    }
}

} // namespace Sources::Dev
