#pragma once
// The screen after a won level: the level's best stars punch in one after another over slowly turning rays;
// next level, retry and exit, with an interstitial on the way out.

#include "framework/ui/ViewScreen.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Platform

namespace Tarvo {
class Sound;
}

namespace Sources::UI {

class ScreenVictory : public Tarvo::UI::ViewScreen, public IBackKeyHandler {
public:
    // Seconds of one turn of the rays.
    static constexpr float ShinePeriod = 75;

    void Awake() override;
    void OnEnable() override;
    // Keyboard and gamepad focus starts on the next level.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void OnDisable() override;
    // Back to the chapter screen, as the exit button.
    void OnBackKey() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    // The next level of the chapter, or the menu after the chapter's last level.
    void NextLevel();
    // The stars the level earned have come in, their animation over.
    [[nodiscard]] bool StarsShown() const;

    std::vector<Platform::Ref<Platform::CanvasGroup>> starImages;
    Platform::Ref<Platform::CanvasGroup> ribbon;
    Platform::Ref<Platform::Button> buttonNextLevel;
    Platform::Ref<Platform::Button> buttonExit;
    Platform::Ref<Platform::Button> buttonRetry;
    std::shared_ptr<Tarvo::Sound> sfxStarCollected;
    Platform::Ref<Platform::RectTransform> shine;
    // "Level 3" and "14 of 20 moves used": which level was won, and with how many of its steps.
    Platform::Ref<Platform::Text> levelLabel;
    Platform::Ref<Platform::Text> movesLabel;

protected:
    void OnDisplayed() override;
    void OnHide() override;

private:
    void ButtonExitOnClicked();
    void ButtonRetryOnClicked();
    void ButtonNextLevelOnClicked();
    // Shows the ad between levels when one is due, then does what the button asked.
    static void AfterInterstitial(std::function<void()> then);
    void ShowResult();
};

} // namespace Sources::UI
