/*
 * Plays the game from a routine that calls Step once a frame. Step waits out a frame cooldown and
 * the pace, then serves what lies on top: a full-screen ad, a dialog, or the active screen. The
 * handlers pick a component and hand it to Activate, which taps it or makes one press towards it,
 * so reaching a target can take many Steps. Menu, chapter and victory screens share FindTarget and
 * so agree on where to go. On the board, pictures seen face up go into a sorted memory from which
 * pairs are chosen. Level-finished events advance the count that ends the routine.
 */
#include "game/Dev/Autoplay.h"

#include "framework/core/Loop.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Board/Desk.h"
#include "game/Board/Tile.h"
#include "game/Board/UiPoint.h"
#include "game/Dev/ViewShots.h"
#include "game/Model/Chapter.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "platform/Application.h"
#include "platform/Gamepads.h"
#include "platform/Input.h"
#include "platform/Options.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/sdk/MobileAdsSimulator.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace Sources::Dev {

using Behaviours::Tile;
using Core::Game;
using UI::LevelResult;
using UI::ScreenChapter;
using UI::ScreenGame;
using UI::ScreenMenu;
using UI::ScreenVictory;
using UI::UiPoint;
using UI::WindowStepsAreOver;

namespace {

// Step uses up one count per call and returns, so after a click with 3 the next three Steps do
// nothing and the fourth may act.
constexpr int ClickCooldownFrames = 3;
// A key or button is handled in the next frame, before the player looks again.
constexpr int PressCooldownFrames = 1;
// A window waiting for a video that never loads is given up after this many frames.
constexpr int DialogPatienceFrames = 600;
// A player who still runs out of steps after this many videos in one level lets the level go.
constexpr int RewardedPerLevel = 3;

// Owns the running player. The routine started in Initialize works on this object's members, so it
// must stay alive for as long as that routine runs.
std::unique_ptr<Autoplay>& Current() {
    static Platform::ProcessWide<std::unique_ptr<Autoplay>> current;
    return current.Get();
}

std::string Lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The tiles on the board that take part in play: active, and not fading out after a match.
void BoardTiles(std::vector<Tile*>& tiles) {
    // Cleared before the board is looked up, so that without a board the caller gets an empty list
    // and not the tiles of an earlier call.
    tiles.clear();
    auto* game = dynamic_cast<ScreenGame*>(Game::UI().ActiveScreen());
    Behaviours::Desk* desk = game != nullptr ? game->GetDesk() : nullptr;
    if (desk == nullptr) {
        return;
    }
    for (Tile* tile : desk->Tiles()) {
        if (tile->GetSceneObject().ActiveInHierarchy()) {
            tiles.push_back(tile);
        }
    }
}

// Can be entered now: opened by its price, with levels, and not a coming-soon chapter.
bool IsPlayable(const Chapter& chapter, int totalStars, int levelCount) {
    return !chapter.Levels().empty() &&
           !Core::HasFlag(chapter.Config().available, Core::AvailableContent::Presentation) &&
           totalStars >= ChapterHelpers::Price(chapter.Index(), levelCount);
}

// The first component of that kind on the active screen that the test accepts, or null.
template <class Selector, class Accepts> Selector* FindOnScreen(Accepts accepts) {
    std::vector<Selector*> found;
    // The active screen is used without a null test: the menu and chapter handlers call this after
    // Step has found a displayed screen.
    Game::UI().ActiveScreen()->GetSceneObject().GetComponentsInChildren<Selector>(found, false);
    auto it = std::find_if(found.begin(), found.end(), [&](Selector* s) { return accepts(*s); });
    return it != found.end() ? *it : nullptr;
}

// The button of a dialog that closes it without accepting anything.
Platform::Button* FindCloseButton(Platform::SceneObject& root) {
    std::vector<Platform::Button*> buttons;
    root.GetComponentsInChildren<Platform::Button>(buttons, false);
    // The words form the outer loop so that "cancel" wins over "close" wherever the buttons stand:
    // with CloseButton listed before CancelButton, CancelButton is returned.
    for (const char* word : {"cancel", "close"}) {
        for (Platform::Button* button : buttons) {
            if (Lower(button->GetSceneObject().Name()).find(word) != std::string::npos) {
                return button;
            }
        }
    }
    return nullptr;
}

} // namespace

void Autoplay::DefineOptions(Platform::CommandLine& commandLine) {
    commandLine.Define("autoplay", "N", "play N levels with the built-in player, then quit");
    commandLine.Define("bot", "KIND",
                       "the built-in player: perfect (remembers every tile) or human (forgets)");
    commandLine.Define("bot-forget", "P", "chance (0..1) that the human player forgets a tile before a move");
    commandLine.Define("rewarded", "CHOICE", "when the steps are over: watch the rewarded video or decline");
    commandLine.Define("bot-pace", "SECONDS",
                       "at least SECONDS of game time between two clicks of the player");
    commandLine.Define(
        "input", "KIND",
        "how the built-in player plays: pointer (taps), keyboard (keys only) or gamepad (buttons "
        "pushed into SDL's event queue)");
}

std::string Autoplay::ReadSettings(const Platform::Options& options, Settings& settings) {
    if (!options.Has("autoplay")) {
        // Zero levels tells Initialize to start nothing. The other options are not checked in this
        // case.
        settings.levels = 0;
        return {};
    }
    try {
        std::size_t used = 0;
        const std::string text = options.Get("autoplay");
        settings.levels = std::stoi(text, &used);
        // std::stoi stops at the first character it can't use, so the whole text must have been
        // consumed: "12x" yields 12 with 2 of 3 characters used and is refused. Text without
        // digits, or a number too large for an int, throws and gets the same message below.
        if (used != text.size() || settings.levels <= 0) {
            return "--autoplay expects a positive number of levels, got '" + text + "'";
        }
    } catch (const std::exception&) {
        return "--autoplay expects a positive number of levels, got '" + options.Get("autoplay") + "'";
    }
    const std::string bot = options.Get("bot", "perfect");
    if (bot == "perfect") {
        settings.bot = Bot::Perfect;
    } else if (bot == "human") {
        settings.bot = Bot::Human;
    } else {
        return "--bot expects perfect or human, got '" + bot + "'";
    }
    if (options.Has("bot-forget")) {
        try {
            settings.forget = std::stod(options.Get("bot-forget"));
        } catch (const std::exception&) {
            // A value outside the range sends unreadable text into the range test below, so both
            // kinds of error share one message.
            settings.forget = -1;
        }
        // The test is written as a negation so that NaN, which std::stod accepts as "nan", is
        // refused too: every comparison with it is false.
        if (!(settings.forget >= 0 && settings.forget <= 1)) {
            return "--bot-forget expects a chance between 0 and 1, got '" + options.Get("bot-forget") + "'";
        }
    }
    if (options.Has("bot-pace")) {
        try {
            settings.pace = std::stod(options.Get("bot-pace"));
        } catch (const std::exception&) {
            settings.pace = -1;
        }
        if (!(settings.pace >= 0 && settings.pace <= 60)) {
            return "--bot-pace expects seconds between 0 and 60, got '" + options.Get("bot-pace") + "'";
        }
    }
    const std::string rewarded = options.Get("rewarded", "decline");
    if (rewarded != "watch" && rewarded != "decline") {
        return "--rewarded expects watch or decline, got '" + rewarded + "'";
    }
    settings.watchRewarded = rewarded == "watch";
    const std::string input = options.Get("input", "pointer");
    if (input == "pointer") {
        settings.input = Input::Pointer;
    } else if (input == "keyboard") {
        settings.input = Input::Keyboard;
    } else if (input == "gamepad") {
        settings.input = Input::Gamepad;
    } else {
        return "--input expects pointer, keyboard or gamepad, got '" + input + "'";
    }
    // A fixed seed when none is given makes the random draws start from the same sequence in each
    // run.
    settings.seed = options.seed.value_or(1);
    return {};
}

void Autoplay::Initialize() {
    Settings settings;
    const std::string error = ReadSettings(Platform::Application::Current().GetOptions(), settings);
    if (!error.empty()) {
        Platform::Console::Error("Autoplay: " + error);
        Platform::Application::Current().RequestQuit();
        return;
    }
    if (settings.levels <= 0) {
        return;
    }
    // The player is stored before its routine starts, because Run keeps using the object across
    // frames.
    Current() = std::make_unique<Autoplay>(settings);
    Tarvo::Loop::StartRoutine(Current()->Run());
}

Autoplay::Autoplay(Settings settings, std::FILE* output)
    : _settings(settings), _output(output), _random(settings.seed) {
    // Room for the largest board, so that the lists never grow during play.
    constexpr std::size_t Room = 64;
    _memory.reserve(Room);
    _tiles.reserve(Room);
    _closed.reserve(Room);
    _unknown.reserve(Room);
    _wayFrom.reserve(Room);
    _wayPress.reserve(Room);
    _wayQueue.reserve(Room);
    // The gamepads are started only when that input was asked for. The fallback changes the
    // player's own copy of the settings, which Activate and Press read from then on.
    if (_settings.input == Input::Gamepad && !Platform::Gamepads::Start()) {
        Platform::Console::Warning(
            "Autoplay: no gamepad events can be sent; the player plays with the keyboard");
        _settings.input = Input::Keyboard;
    }
    ScreenGame::EventLevelFinished().Add(
        Platform::Delegate<void(const LevelResult&)>::Bind<&Autoplay::ScreenGameOnEventLevelFinished>(this));
}

Autoplay::~Autoplay() {
    // Removal has to name the same method and object as the constructor's Add; a binding left
    // behind would call a destroyed player.
    ScreenGame::EventLevelFinished().Remove(
        Platform::Delegate<void(const LevelResult&)>::Bind<&Autoplay::ScreenGameOnEventLevelFinished>(this));
}

void Autoplay::ScreenGameOnEventLevelFinished(const LevelResult& result) {
    ++_finished;
    if (result.victory) {
        ++_victories;
    }
    if (_output != nullptr) {
        std::fprintf(_output, "%s %s stars %d steps left %d score %d\n", result.level.c_str(),
                     result.victory ? "victory" : "defeat", result.stars, result.stepsLeft, result.score);
        // Flushed per level so that a reader of a pipe or file sees each result at once, even if
        // the process ends abruptly later.
        std::fflush(_output);
    }
}

Platform::Routine Autoplay::Run() {
    // The count is tested before each wait, so a level that finishes during a frame or within Step
    // ends the loop without a further action.
    while (!IsDone()) {
        co_await Platform::WaitForNextFrame{};
        Step();
    }
    // Let the last level's screen change begin, so the progress is as a player would leave it.
    for (int i = 0; i < 2; ++i) {
        co_await Platform::WaitForNextFrame{};
    }
    Platform::Application::Current().RequestQuit();
}

void Autoplay::Click(const Platform::Vector2& screen) {
    Platform::PointerEvent press{Platform::PointerEvent::Type::Down, screen, 0};
    Platform::PointerEvent release{Platform::PointerEvent::Type::Up, screen, 0};
    Platform::Input::QueuePointer(press);
    Platform::Input::QueuePointer(release);
    _cooldown = ClickCooldownFrames;
    // With a pace of 0 this is the current time, so the frame cooldown alone limits the clicks. A
    // pace of 2 holds Step to watching the board for two seconds.
    _nextClick = Platform::Time::UnscaledTime() + _settings.pace;
}

void Autoplay::Activate(const Platform::Component& target) {
    if (_settings.input == Input::Pointer) {
        Click(UiPoint::Screen(target));
    } else {
        Navigate(target.GetSceneObject());
    }
}

void Autoplay::Press(Platform::InputAction action) {
    using Platform::GamepadButton;
    using Platform::InputAction;
    using Platform::Key;
    if (_settings.input == Input::Gamepad) {
        static constexpr std::array<GamepadButton, 8> Buttons{GamepadButton::DPadUp,
                                                              GamepadButton::DPadDown,
                                                              GamepadButton::DPadLeft,
                                                              GamepadButton::DPadRight,
                                                              GamepadButton::RightShoulder,
                                                              GamepadButton::LeftShoulder,
                                                              GamepadButton::A,
                                                              GamepadButton::B};
        // Both tables are indexed by the action's numeric value, so their order must follow
        // InputAction's declaration, and a new action needs an entry in each.
        Platform::Gamepads::Inject(Buttons[static_cast<std::size_t>(action)]);
    } else {
        static constexpr std::array<Key, 8> Keys{Key::Up,  Key::Down, Key::Left,  Key::Right,
                                                 Key::Tab, Key::Tab,  Key::Enter, Key::Escape};
        // Next and Previous share the Tab key; the second argument tells them apart, being true
        // for Previous alone.
        Platform::Input::QueueKey(Keys[static_cast<std::size_t>(action)], action == InputAction::Previous);
    }
    _cooldown = PressCooldownFrames;
    // Moves of the focus leave the pace alone. Five arrow presses and an Enter count as one click,
    // and the wait starts at the Enter.
    if (action == InputAction::Submit) {
        // Activating is the player's click.
        _nextClick = Platform::Time::UnscaledTime() + _settings.pace;
    }
}

// Makes at most one press per call and searches again from wherever the focus is at the next one,
// so it copes with a focus that the game has moved in between.
void Autoplay::Navigate(const Platform::SceneObject& target) {
    using Platform::InputAction;
    Tarvo::UI::FocusNavigator* focus = Game::UI().Focus();
    if (focus == nullptr) {
        return;
    }
    Platform::SceneObject* current = focus->Current();
    if (!focus->IsShown() || current == nullptr) {
        // The first press shows where the focus is.
        Press(InputAction::Down);
        return;
    }
    if (current == &target) {
        Press(InputAction::Submit);
        return;
    }
    // The fewest presses from the focus to the target over the moves the focus makes now: the arrows (the
    // D-pad) first, and the reading order too when they do not get there.
    const auto& targets = focus->Targets();
    auto indexOf = [&](const Platform::SceneObject* object) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].object == object) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int start = indexOf(current);
    const int goal = indexOf(&target);
    // The focus or the target is not among the reachable objects at the moment. Nothing is pressed
    // and no cooldown is set, so the next Step tries again.
    if (start < 0 || goal < 0) {
        return;
    }
    static constexpr InputAction Moves[] = {InputAction::Up,    InputAction::Down, InputAction::Left,
                                            InputAction::Right, InputAction::Next, InputAction::Previous};
    // A breadth-first search over the first 4 moves, then over all 6. The arrows must therefore
    // stay at the front of Moves.
    for (int moves : {4, 6}) {
        // A parent of -1 means not reached yet, so this list also serves as the visited mark. The
        // start is made its own parent below to keep the search from entering it again.
        _wayFrom.assign(targets.size(), -1);
        _wayPress.assign(targets.size(), InputAction::Submit);
        _wayQueue.clear();
        _wayFrom[static_cast<std::size_t>(start)] = start;
        _wayQueue.push_back(start);
        // Nodes leave the queue in order of distance, so the first way to reach the goal has the
        // fewest presses and the search can stop there.
        for (std::size_t head = 0; head < _wayQueue.size() && _wayFrom[static_cast<std::size_t>(goal)] < 0;
             ++head) {
            const int node = _wayQueue[head];
            for (int m = 0; m < moves; ++m) {
                const int next =
                    indexOf(focus->Next(targets[static_cast<std::size_t>(node)].object, Moves[m]));
                // A move that leads nowhere, or to an object outside the targets, has index -1 and
                // is dropped.
                if (next >= 0 && _wayFrom[static_cast<std::size_t>(next)] < 0) {
                    // Only the first press is carried along, so no way has to be walked back. If
                    // Right leads from the start to A and Down from A to B, both A and B hold
                    // Right; Down is found by the search of a later Step.
                    _wayFrom[static_cast<std::size_t>(next)] = node;
                    // The press that leaves the start on this way.
                    _wayPress[static_cast<std::size_t>(next)] =
                        node == start ? Moves[m] : _wayPress[static_cast<std::size_t>(node)];
                    _wayQueue.push_back(next);
                }
            }
        }
        if (_wayFrom[static_cast<std::size_t>(goal)] >= 0) {
            Press(_wayPress[static_cast<std::size_t>(goal)]);
            return;
        }
    }
}

// True ends the Step, so nothing beneath an ad is touched while it shows.
bool Autoplay::HandleFullScreenAd() {
    using Platform::Sdk::MobileAdsSimulator;
    if (!MobileAdsSimulator::IsFullScreenShowing()) {
        return false;
    }
    // A rewarded video is watched to its end; anything else is closed at once.
    if (MobileAdsSimulator::RewardTimeRemaining() > 0) {
        return true;
    }
    if (_settings.input == Input::Pointer) {
        MobileAdsSimulator::CloseFullScreen();
        _cooldown = ClickCooldownFrames;
    } else if (Tarvo::UI::FocusNavigator* focus = Game::UI().Focus()) {
        // Over every view the ad's own close is all the focus can reach.
        if (const auto& targets = focus->Targets(); !targets.empty()) {
            // This takes more than one Step when the focus is hidden: Navigate first shows it and
            // submits later.
            Navigate(*targets.front().object);
        }
    }
    return true;
}

bool Autoplay::HandleDialog() {
    // The topmost open dialog; the shading beneath it lives in the same layer.
    Tarvo::UI::ViewDialog<>* top = nullptr;
    for (const auto& view : Game::UI().DialogLayer().Views()) {
        auto* dialog = dynamic_cast<Tarvo::UI::ViewDialog<>*>(view.Get());
        if (dialog != nullptr && dialog->IsDisplayed()) {
            // No break here: the last displayed dialog in the layer's order is the topmost one.
            top = dialog;
        }
    }
    if (top == nullptr) {
        // Reset once no dialog is open, so that patience used up on one window does not carry over
        // to a later one.
        _dialogFrames = 0;
        return false;
    }
    if (top->IsTransition() || !top->Interactable()) {
        return true;
    }
    // Counts the Steps that find the dialog ready for input. Those spent on the cooldown, the pace
    // or a transition are left out, so the patience can last longer than its number of frames.
    ++_dialogFrames;
    if (auto* window = dynamic_cast<WindowStepsAreOver*>(top)) {
        HandleStepsAreOver(*window);
    } else if (Platform::Button* close = FindCloseButton(top->GetSceneObject())) {
        Activate(*close);
    }
    // True even when no button was found or pressed, so the screen beneath an open dialog is never
    // played.
    return true;
}

void Autoplay::HandleStepsAreOver(WindowStepsAreOver& window) {
    const bool watch = _settings.watchRewarded && _rewardedWatched < RewardedPerLevel &&
                       _dialogFrames < DialogPatienceFrames;
    if (!watch) {
        if (Platform::Button* cancel = window.buttonCancel.Get()) {
            Activate(*cancel);
        }
        return;
    }
    // While the button can't be pressed this does nothing, but HandleDialog keeps counting. Once
    // the patience is used up, the branch above cancels instead.
    if (Platform::Button* button = window.buttonWatch.Get(); button != nullptr && button->IsInteractable()) {
        Activate(*button);
        ++_rewardedWatched;
        // The video opens over the window; give it time to begin.
        _cooldown = 30;
    }
}

void Autoplay::Step() {
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    if (Platform::Time::UnscaledTime() < _nextClick) {
        // Between two clicks a player keeps watching the board.
        Observe();
        return;
    }
    // The ad is asked first because it covers the dialogs as well; the dialog is not looked at
    // while an ad is up.
    if (HandleFullScreenAd() || HandleDialog()) {
        return;
    }
    Tarvo::UI::ViewScreen* screen = Game::UI().ActiveScreen();
    if (screen == nullptr || !screen->IsDisplayed() || screen->IsTransition() || !screen->Interactable()) {
        return;
    }
    if (dynamic_cast<ScreenGame*>(screen) != nullptr) {
        PlayLevel();
        return;
    }
    // Another screen has taken over, so the next level starts with an empty memory. Dialogs and
    // ads return earlier and leave the flag as it is, which keeps the memory when play resumes
    // after them.
    _inLevel = false;
    if (dynamic_cast<ScreenMenu*>(screen) != nullptr) {
        PlayMenu();
    } else if (dynamic_cast<ScreenChapter*>(screen) != nullptr) {
        PlayChapter();
    } else if (dynamic_cast<ScreenVictory*>(screen) != nullptr) {
        PlayVictory();
    }
}

Level* Autoplay::FindTarget() {
    const auto& chapters = Game::Chapters();
    const int total = ChapterHelpers::CalculateTotalStars(chapters);
    const int levelCount = Game::Config().chapterSettings.levelCount;
    Level* weakest = nullptr;
    for (const auto& chapter : chapters) {
        if (!IsPlayable(*chapter, total, levelCount)) {
            continue;
        }
        if (Level* next = nullptr; chapter->FindNextLevel(next)) {
            // A level still to be passed wins at once, even when weaker levels were already noted
            // in earlier chapters.
            return next;
        }
        for (const auto& level : chapter->Levels()) {
            // The strict comparison keeps the earliest level among equals: stars of 2, 1 and 1
            // choose the second level.
            if (level->Stars() < 3 && (weakest == nullptr || level->Stars() < weakest->Stars())) {
                weakest = level.get();
            }
        }
    }
    return weakest;
}

void Autoplay::PlayMenu() {
    Level* target = FindTarget();
    if (target == nullptr) {
        // This makes IsDone true, so Run ends although fewer levels than asked for may have been
        // played.
        _nothingLeft = true;
        if (_output != nullptr) {
            std::fprintf(
                _output,
                "Nothing left to play: every level of the open chapters has three stars (%d stars)\n",
                ChapterHelpers::CalculateTotalStars(Game::Chapters()));
            std::fflush(_output);
        }
        return;
    }
    if (auto* selector =
            FindOnScreen<Behaviours::MenuChapterSelector>([&](const Behaviours::MenuChapterSelector& s) {
                return s.GetChapter() == &target->GetChapter();
            })) {
        Activate(*selector);
    }
}

void Autoplay::PlayChapter() {
    Level* target = FindTarget();
    if (target == nullptr || &target->GetChapter() != Game::Data().Chapter) {
        // The next step of progress is elsewhere, or nothing is left: the menu knows.
        if (Platform::Button* back =
                dynamic_cast<ScreenChapter*>(Game::UI().ActiveScreen())->buttonExit.Get()) {
            Activate(*back);
        }
        return;
    }
    if (auto* selector = FindOnScreen<Behaviours::ChapterLevelSelector>(
            [&](const Behaviours::ChapterLevelSelector& s) { return s.GetLevel() == target; })) {
        Activate(*selector);
    }
}

void Autoplay::PlayVictory() {
    auto* victory = dynamic_cast<ScreenVictory*>(Game::UI().ActiveScreen());
    // While the views are pictured, the stars come in before it goes on, so that the picture shows them.
    if (ViewShots::IsStarted() && !victory->StarsShown()) {
        return;
    }
    Level* played = Game::Data().Level;
    Level* target = FindTarget();
    // Straight on when the next step of progress is the following level (or the chapter is done and
    // the menu comes next); otherwise back to the chapter's levels.
    const bool onward = played != nullptr && (played->Next() == target || played->Next() == nullptr);
    Platform::Button* button = onward ? victory->buttonNextLevel.Get() : victory->buttonExit.Get();
    if (button != nullptr && button->IsInteractable()) {
        Activate(*button);
    }
}

void Autoplay::Remember(const Tile* tile, const Platform::Sprite* picture) {
    // The search gives the tile's entry or the place where it belongs. Inserting there keeps the
    // list sorted, which the binary search in Recall depends on.
    auto it = std::lower_bound(_memory.begin(), _memory.end(), tile,
                               [](const Memory& entry, const Tile* key) { return entry.first < key; });
    if (it != _memory.end() && it->first == tile) {
        it->second = picture;
    } else {
        _memory.insert(it, Memory{tile, picture});
    }
}

const Platform::Sprite* Autoplay::Recall(const Tile* tile) const {
    auto it = std::lower_bound(_memory.begin(), _memory.end(), tile,
                               [](const Memory& entry, const Tile* key) { return entry.first < key; });
    // Null stands for a tile that is not remembered, so callers must rule it out before they
    // compare two recalled pictures.
    return it != _memory.end() && it->first == tile ? it->second : nullptr;
}

void Autoplay::Observe() {
    BoardTiles(_tiles);
    for (Tile* tile : _tiles) {
        // A tile that is still turning is left out until it has settled face up.
        if (tile->IsOpened() && !tile->IsAnimated()) {
            Remember(tile, tile->Image().get());
        }
    }
}

void Autoplay::Forget() {
    if (_settings.bot != Bot::Human) {
        return;
    }
    // In the order of the board's memory, one draw per remembered tile.
    std::bernoulli_distribution forget(_settings.forget);
    // The draws are independent for each move: at 0.2, a closed tile is still known after three
    // moves with a chance of 0.8 * 0.8 * 0.8, about 0.51. Erasing keeps the order of the rest, so
    // the memory stays sorted.
    std::erase_if(_memory, [&](const Memory&) { return forget(_random); });
}

void Autoplay::PlayLevel() {
    auto* game = dynamic_cast<ScreenGame*>(Game::UI().ActiveScreen());
    if (!game->IsPlaying()) {
        // During the preview this runs in each Step, and Observe below fills the memory again from
        // the tiles shown. Once play has begun the flag is set, so a later pause in play does not
        // wipe what was learnt.
        if (!_inLevel) {
            _memory.clear();
            _first.Reset();
            _planned.Reset();
            _rewardedWatched = 0;
        }
        // The preview shows every tile face up.
        Observe();
        return;
    }
    _inLevel = true;
    Observe();
    if (!Tile::IsInteractable()) {
        return;
    }
    // The list is the same one that Observe fills, so calling Observe further down would change it
    // under the loops that use it.
    BoardTiles(_tiles);
    const std::vector<Tile*>& tiles = _tiles;
    // Taps are ignored while a tile turns; a turning tile may be the first of this pair.
    for (Tile* tile : tiles) {
        if (tile->IsAnimated()) {
            return;
        }
    }
    std::vector<Tile*>& closed = _closed;
    closed.clear();
    for (Tile* tile : tiles) {
        if (!tile->IsOpened()) {
            closed.push_back(tile);
        }
    }
    // The random pick below needs at least one closed tile: its upper bound, the size less one,
    // would wrap around for an empty list.
    if (closed.empty()) {
        return;
    }
    // With keys or buttons the way to a tile spans several Steps. The choice holds until the tile
    // is open or gone from the board.
    if (Tile* planned = _planned.Get();
        planned != nullptr && !planned->IsOpened() && planned->GetSceneObject().ActiveInHierarchy()) {
        // On the way to it with the focus.
        Activate(*planned);
        return;
    }
    _planned.Reset();
    // Reached only when a new tile is to be chosen, so the presses on the way to one do not cost a
    // human bot extra memory.
    Forget();
    auto known = [this](const Tile* tile) { return Recall(tile); };
    // Any tile it does not remember, as a player picks one, not the first in the board's order; any tile
    // at all when it remembers every one.
    auto unseen = [&]() -> Tile* {
        _unknown.clear();
        for (Tile* tile : closed) {
            if (known(tile) == nullptr) {
                _unknown.push_back(tile);
            }
        }
        const std::vector<Tile*>& pool = _unknown.empty() ? closed : _unknown;
        std::uniform_int_distribution<std::size_t> any(0, pool.size() - 1);
        return pool[any(_random)];
    };
    Tile* choice = nullptr;
    Tile* first = _first.Get();
    // If the first tile has closed again or left the board, its pair is over and a new one begins.
    if (first != nullptr && first->IsOpened() &&
        std::find(tiles.begin(), tiles.end(), first) != tiles.end()) {
        // The second tile of a pair: the partner when it is known, else one never seen.
        const Platform::Sprite* picture = first->Image().get();
        for (Tile* tile : closed) {
            if (known(tile) == picture) {
                choice = tile;
                break;
            }
        }
        // Cleared whether or not a partner was found, because this choice completes the pair and
        // the next one has to start afresh.
        _first.Reset();
    } else {
        // The first tile of a pair: one of a known pair, else one never seen.
        for (std::size_t i = 0; i < closed.size() && choice == nullptr; ++i) {
            const Platform::Sprite* picture = known(closed[i]);
            // The null test matters: two unknown tiles both recall null and would pass for a pair.
            // With closed tiles recalled as A, null, B, A, the first is chosen, and its partner is
            // found at the next choice.
            for (std::size_t j = i + 1; picture != nullptr && j < closed.size(); ++j) {
                if (known(closed[j]) == picture) {
                    choice = closed[i];
                    break;
                }
            }
        }
        if (choice == nullptr) {
            choice = unseen();
        }
        _first = choice;
    }
    // Still null only for a second tile whose partner is not known.
    if (choice == nullptr) {
        choice = unseen();
    }
    // A tap reaches its tile at once, so only keys and buttons need the choice kept for later
    // Steps.
    if (_settings.input != Input::Pointer) {
        _planned = choice;
    }
    Activate(*choice);
}

} // namespace Sources::Dev
