/*
 * Fills the chapter screen with a selector for each level and keeps them in step with the stars.
 * The selected chapter and its tile set come from Game::Data(); enabling the screen or pressing a
 * debug button calls Redraw, which empties the selector pool and starts a routine that waits for
 * the tiles before binding selectors. The debug buttons change the levels' stars first and redraw
 * afterwards, as open and locked states are worked out only while drawing.
 */
#include "game/Screens/ScreenChapter.h"

#include "framework/core/Localization/Localization.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Chapter.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Model/TileSet.h"
#include "game/Model/Translation.h"
#include "game/Screens/Header.h"
#include "game/Screens/ScreenMenu.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Sources::UI {

using Core::Game;

void ScreenChapter::Awake() {
    ViewScreen::Awake();
    // Sized from the configuration, not from the selected chapter, which may differ each time the
    // screen is enabled.
    levelSelectors.Initialize(Game::Config().chapterSettings.levelCount);
    Platform::OnClick<&ScreenChapter::ButtonExitOnClicked>(buttonExit, this);
    if (Platform::SceneObject* panel = debugPanel.Get()) {
        panel->SetActive(Platform::Device::IsDevelopmentBuild());
    }
    Platform::OnClick<&ScreenChapter::ButtonResetLevelsOnClicked>(buttonResetLevels, this);
    Platform::OnClick<&ScreenChapter::ButtonFillLevelOnClicked>(buttonFillLevel, this);
    Platform::OnClick<&ScreenChapter::ButtonFillRandomLevelsOnClicked>(buttonFillRandomLevels, this);
}

void ScreenChapter::OnEnable() {
    ViewScreen::OnEnable();
    if (const Chapter* chapter = Game::Data().Chapter) {
        Header::SetTitle(chapter->Config().name);
    }
    Redraw();
}

void ScreenChapter::SayWhatOpens(const Sources::Level& level) {
    Toast* message = toast.Get();
    // The first level is open from the start, so it has no level before it to name. For the level
    // at index 4 the message names number 4, the one at index 3.
    if (message == nullptr || level.Index() == 0) {
        return;
    }
    // A level opens once the one before it has stars; that one is numbered as this one's index.
    const std::string before = std::to_string(level.Index());
    message->Show(Game::Localization().Translate(Translation::LevelOpensAfter, std::span(&before, 1)));
}

void ScreenChapter::Redraw() {
    levelSelectors.ReleaseAll();
    // An inactive screen is left empty; OnEnable draws it when it is shown again.
    if (GetSceneObject().ActiveInHierarchy()) {
        StartRoutine(WaitAndDrawItems());
    }
}

Platform::Routine ScreenChapter::WaitAndDrawItems() {
    while (!Game::Data().Tiles) {
        co_await Platform::WaitForNextFrame{};
    }
    // Read after the wait, since the selection may have changed while the tiles were loading.
    Chapter* chapter = Game::Data().Chapter;
    std::shared_ptr<Scriptables::TileSet> tiles = Game::Data().Tiles;
    if (chapter == nullptr) {
        co_return;
    }
    const auto& levels = chapter->Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Level& level = *levels[i];
        std::shared_ptr<Platform::Sprite> icon;
        // The last level shows the gift box even if a tile exists for it. With 10 levels and 6
        // tiles, indices 0 to 5 get tiles, 6 to 8 no icon and 9 the box.
        if (i + 1 == levels.size()) {
            icon = chapter->Config().giftBoxIcon;
        } else if (static_cast<int>(i) < tiles->Count()) {
            icon = (*tiles)[static_cast<int>(i)];
        }
        // A level with stars of its own stays open whatever the one before it has. Stars of 3, 0,
        // 0 open the first two levels and lock the third.
        bool available = level.Stars() > 0 || i == 0 || levels[i - 1]->Stars() > 0;
        Behaviours::ChapterLevelSelector* selector = levelSelectors.Pull();
        selector->Bind(static_cast<int>(i), level, available, std::move(icon));
    }
}

void ScreenChapter::OnBackKey() {
    ButtonExitOnClicked();
}

void ScreenChapter::ButtonExitOnClicked() {
    Game::UI().TransitionTo<ScreenMenu>();
}

// Null without a chapter or when every level has stars; the debug buttons then change nothing and
// just redraw.
Sources::Level* ScreenChapter::FirstLevelWithoutStars() {
    Chapter* chapter = Game::Data().Chapter;
    if (chapter == nullptr) {
        return nullptr;
    }
    for (const auto& level : chapter->Levels()) {
        if (level->Stars() == 0) {
            return level.get();
        }
    }
    return nullptr;
}

void ScreenChapter::ButtonResetLevelsOnClicked() {
    if (Chapter* chapter = Game::Data().Chapter) {
        for (const auto& level : chapter->Levels()) {
            level->SetStars(0);
        }
    }
    Redraw();
}

// Each press completes one more level and so opens the next: 3, 0, 0 becomes 3, 3, 0 and the third
// level opens.
void ScreenChapter::ButtonFillLevelOnClicked() {
    if (Level* level = FirstLevelWithoutStars()) {
        level->SetStars(3);
    }
    Redraw();
}

void ScreenChapter::ButtonFillRandomLevelsOnClicked() {
    if (Level* level = FirstLevelWithoutStars()) {
        level->SetStars(Platform::Random::Range(1, 3));
    }
    Redraw();
}

void ScreenChapter::VisitFields(Platform::FieldVisitor& v) {
    ViewScreen::VisitFields(v);
    Platform::Field(v, "levelSelectors", levelSelectors);
    Platform::Field(v, "buttonExit", buttonExit);
    Platform::Field(v, "debugPanel", debugPanel);
    Platform::Field(v, "buttonResetLevels", buttonResetLevels);
    Platform::Field(v, "buttonFillLevel", buttonFillLevel);
    Platform::Field(v, "buttonFillRandomLevels", buttonFillRandomLevels);
    Platform::Field(v, "toast", toast);
}

Platform::SceneObject* ScreenChapter::FirstFocus() {
    Chapter* chapter = Game::Data().Chapter;
    if (chapter == nullptr || chapter->Levels().empty()) {
        return nullptr;
    }
    // The first level without stars; when every level has some, the first that can still earn more.
    Level* next = nullptr;
    if (!chapter->FindNextLevel(next)) {
        // The fallback when FindNextLevel finds nothing. Stars of 3, 2, 3 choose the second level;
        // with 3 everywhere the first level stays chosen.
        next = chapter->Levels().front().get();
        for (const auto& level : chapter->Levels()) {
            if (level->Stars() < 3) {
                next = level.get();
                break;
            }
        }
    }
    // Focus needs a selector already bound to that level. Until the drawing routine has run there
    // is no match, and the result is null.
    for (Behaviours::ChapterLevelSelector* selector : levelSelectors) {
        if (selector->GetLevel() == next) {
            return &selector->GetSceneObject();
        }
    }
    return nullptr;
}

} // namespace Sources::UI
