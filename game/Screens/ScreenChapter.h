#pragma once
// The chapter screen: one selector per level of the selected chapter, drawn once its tile set has loaded,
// the way back to the menu and, in development builds, a debug panel.

#include "framework/core/PoolSerializable.h"
#include "framework/ui/ViewScreen.h"
#include "game/Screens/BackKey.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/Toast.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"

namespace Sources::UI {

class ScreenChapter : public Tarvo::UI::ViewScreen, public IBackKeyHandler {
public:
    void ButtonExitOnClicked();
    void ButtonResetLevelsOnClicked();
    void ButtonFillLevelOnClicked();
    void ButtonFillRandomLevelsOnClicked();
    Platform::Routine WaitAndDrawItems();
    // A locked level was tapped: what the player must do first.
    void SayWhatOpens(const Sources::Level& level);

    void Awake() override;
    void OnEnable() override;
    // Back to the menu.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on the next level to play.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Tarvo::PoolSerializable<Behaviours::ChapterLevelSelector> levelSelectors;
    Platform::Ref<Platform::Button> buttonExit;
    Platform::Ref<Platform::SceneObject> debugPanel;
    Platform::Ref<Platform::Button> buttonResetLevels;
    Platform::Ref<Platform::Button> buttonFillLevel;
    Platform::Ref<Platform::Button> buttonFillRandomLevels;
    Platform::Ref<Toast> toast;

private:
    void Redraw();
    // The first level of the selected chapter without stars, if any.
    [[nodiscard]] static Sources::Level* FirstLevelWithoutStars();
};

} // namespace Sources::UI
