/*
 * Shows the result of a won level and leads on from it. OnEnable hides the stars, starts the rays
 * and writes the texts; OnDisplayed then brings in the earned stars one after another. The three
 * buttons pass their action to AfterInterstitial, which holds it back while an ad is shown. The
 * level comes from Game::Data(), which NextLevel moves forward before the game screen opens again,
 * and the moves come from the last result kept by ScreenGame.
 */
#include "game/Screens/ScreenVictory.h"

#include "framework/core/Localization/Localization.h"
#include "framework/core/Sound.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/Translation.h"
#include "game/Screens/Header.h"
#include "game/Screens/LevelExit.h"
#include "game/Screens/ScreenGame.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Services/Ads.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/WidgetTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>
#include <string>

namespace Sources::UI {

using Core::Game;

namespace {} // namespace

void ScreenVictory::VisitFields(Platform::FieldVisitor& v) {
    ViewScreen::VisitFields(v);
    Platform::Field(v, "starImages", starImages);
    Platform::Field(v, "ribbon", ribbon);
    Platform::Field(v, "buttonNextLevel", buttonNextLevel);
    Platform::Field(v, "buttonExit", buttonExit);
    Platform::Field(v, "buttonRetry", buttonRetry);
    Platform::Field(v, "sfxStarCollected", sfxStarCollected);
    Platform::Field(v, "shine", shine);
    Platform::Field(v, "levelLabel", levelLabel);
    Platform::Field(v, "movesLabel", movesLabel);
}

void ScreenVictory::Awake() {
    ViewScreen::Awake();
    Platform::OnClick<&ScreenVictory::ButtonExitOnClicked>(buttonExit, this);
    Platform::OnClick<&ScreenVictory::ButtonRetryOnClicked>(buttonRetry, this);
    Platform::OnClick<&ScreenVictory::ButtonNextLevelOnClicked>(buttonNextLevel, this);
}

void ScreenVictory::ButtonExitOnClicked() {
    // The action captures nothing of this screen, so it can run after the ad whether or not the
    // screen still exists.
    AfterInterstitial([] {
        Game::UI().CloseDialogs();
        LevelExit::Leave();
    });
}

void ScreenVictory::ButtonRetryOnClicked() {
    AfterInterstitial([] {
        Game::UI().CloseDialogs();
        Game::UI().TransitionTo<ScreenGame>();
    });
}

void ScreenVictory::ButtonNextLevelOnClicked() {
    // NextLevel is a member, so the action needs the screen. The reference is looked up when the
    // action runs, and nothing happens if the screen has gone by then.
    Platform::Ref<ScreenVictory> self(this);
    AfterInterstitial([self] {
        if (ScreenVictory* screen = self.Get()) {
            screen->NextLevel();
        }
    });
}

// Without a ready ad the action runs at once, inside this call, so callers must be prepared for
// the screen to change before it returns.
void ScreenVictory::AfterInterstitial(std::function<void()> then) {
    // The screen changes once the ad has closed: a level started under the ad would run its preview
    // unseen, and the player would come back to a board already turned down.
    auto& interstitial = Game::Ads().Interstitial();
    if (interstitial.IsReady()) {
        interstitial.Show(std::move(then));
    } else {
        then();
    }
}

void ScreenVictory::NextLevel() {
    Level* current = Game::Data().Level;
    // A missing current level and a last level without a successor are treated alike: both lead to
    // the menu.
    if (Level* next = current != nullptr ? current->Next() : nullptr) {
        Game::Data().Level = next;
        Game::UI().CloseDialogs();
        Game::UI().TransitionTo<ScreenGame>();
    } else {
        Game::UI().TransitionTo<ScreenMenu>();
    }
}

void ScreenVictory::OnBackKey() {
    ButtonExitOnClicked();
}

void ScreenVictory::OnEnable() {
    ViewScreen::OnEnable();
    for (auto& star : starImages) {
        if (Platform::CanvasGroup* group = star.Get()) {
            // The starting point for the fade in OnDisplayed. It also resets a screen shown
            // before, and StarsShown reads this same alpha.
            group->SetAlpha(0);
        }
    }
    Platform::RectTransform* rays = shine.Get();
    if (rays != nullptr && Core::Options::ReducedMotion()) {
        // The rays stand still with reduced motion, upright whatever an earlier showing left.
        rays->SetLocalEulerAngles(Platform::Vector3(0, 0, 0));
    } else if (rays != nullptr) {
        // Each loop is one full relative turn, so it ends in the position where the next begins
        // and the restart does not show. The linear ease keeps the speed even across that join.
        Platform::DoLocalRotate(*rays, Platform::Vector3(0, 0, -360), ShinePeriod,
                                Platform::RotateMode::FastBeyond360)
            .SetEase(Platform::Ease::Linear)
            .SetRelative()
            .SetLoops(-1, Platform::LoopType::Restart)
            .SetId(this);
    }
    // OnHide brings the header back, so the two calls belong together.
    Header::Hide();
    ShowResult();
}

void ScreenVictory::ShowResult() {
    const Level* level = Game::Data().Level;
    auto& localization = Game::Localization();
    if (Platform::Text* label = levelLabel.Get(); label != nullptr && level != nullptr) {
        label->SetText(ScreenGame::LevelTitle(*level));
    }
    if (Platform::Text* label = movesLabel.Get()) {
        const LevelResult& result = ScreenGame::LastResult();
        // The second number is the whole allowance, worked out as used plus left: 18 moves used
        // with 7 left gives 18 and 25.
        const std::array<std::string, 2> moves{std::to_string(result.stepsUsed),
                                               std::to_string(result.stepsUsed + result.stepsLeft)};
        label->SetText(localization.Translate(Translation::MovesUsed, moves));
    }
}

void ScreenVictory::OnDisable() {
    // The turning of the rays loops without end, so it has to be stopped here by the id it was
    // given in OnEnable.
    Platform::Tweens::KillById(this);
    ViewScreen::OnDisable();
}

void ScreenVictory::OnDisplayed() {
    ViewScreen::OnDisplayed();
    const Level* level = Game::Data().Level;
    const int stars = level != nullptr ? level->Stars() : 0;
    // With reduced motion the stars fade in without their punch, over the same time.
    const bool reduced = Core::Options::ReducedMotion();
    // Bounded by the stars earned and by the images the view has. Images past the earned stars
    // keep the zero alpha from OnEnable.
    for (int i = 0; i < stars && i < static_cast<int>(starImages.size()); ++i) {
        Platform::CanvasGroup* star = starImages[static_cast<std::size_t>(i)].Get();
        if (star == nullptr) {
            continue;
        }
        Platform::Ref<ScreenVictory> self(this);
        Platform::Tween fade = Platform::DoFade(*star, 1.0f, 0.5f);
        Platform::Sequence sequence = Platform::Tweens::NewSequence();
        // Each star waits 0.2 longer than the one before it: three stars start at 0, 0.2 and 0.4,
        // and with an animation of 0.5 the last one ends at 0.9. The sound plays after the wait,
        // just as its star begins to appear.
        sequence.AppendInterval(static_cast<float>(i) * 0.2f).AppendCallback([self] {
            // The sequence may still be running when the screen has gone, so the screen is looked
            // up again before its sound is used.
            if (ScreenVictory* screen = self.Get(); screen != nullptr && screen->sfxStarCollected) {
                screen->sfxStarCollected->Play();
            }
        });
        if (reduced) {
            sequence.Append(fade);
        } else {
            // Join runs the fade alongside the punch; a second Append would play it afterwards and
            // make the star take twice as long.
            sequence
                .Append(Platform::DoPunchScale(star->GetTransform(), Platform::Vector3(1, 1, 0), 0.5f, 1, 1))
                .Join(fade);
        }
    }
}

// Covers the same images as OnDisplayed, so the two loops must keep the same bounds. No stars, or
// no level, counts as shown at once, and an unassigned image does not hold up the answer. Between
// OnEnable and the end of the fades it is false as long as an earned star has an image.
bool ScreenVictory::StarsShown() const {
    const Level* level = Game::Data().Level;
    const int stars = level != nullptr ? level->Stars() : 0;
    for (int i = 0; i < stars && i < static_cast<int>(starImages.size()); ++i) {
        const Platform::CanvasGroup* star = starImages[static_cast<std::size_t>(i)].Get();
        // The fade and the punch of a star end together.
        if (star != nullptr && star->Alpha() < 1) {
            return false;
        }
    }
    return true;
}

void ScreenVictory::OnHide() {
    ViewScreen::OnHide();
    Header::Show();
}

Platform::SceneObject* ScreenVictory::FirstFocus() {
    // Without a next-level button no other one is offered, and the result is null.
    return buttonNextLevel.Get() != nullptr ? &buttonNextLevel->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
