#pragma once
// The window that opens when the steps have run out: a rewarded video buys more steps. Its result is true
// only when the video's reward was earned; cancelling leaves the level for the chapter screen.

#include "framework/ui/ViewDialog.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"

#include <memory>

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

namespace Tarvo::Ads::Placements {
class AdsPlacement;
}

namespace Sources::UI {

class WindowStepsAreOver : public Tarvo::UI::ViewDialog<bool>, public IBackKeyHandler {
public:
    // Seconds of one turn of the loading spinner.
    static constexpr float SpinnerPeriod = 2;

    std::shared_ptr<Tarvo::UI::DialogHandler<bool>> Open(int stepCount);

    void Awake() override;
    void OnEnable() override;
    // Keyboard and gamepad focus starts on the video once one is ready, else on declining.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void OnDisable() override;
    // Declines, as its cancel button.
    void OnBackKey() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    void OnChangeState(Tarvo::Ads::Placements::AdsPlacement& placement);
    void OnWatchAds();
    void OnWatched();

    Platform::Ref<Platform::Button> buttonCancel;
    Platform::Ref<Platform::Button> buttonWatch;
    Platform::Ref<Platform::Text> labelMoves;
    Platform::Ref<Platform::SceneObject> readyIcon;
    Platform::Ref<Platform::RectTransform> loadIcon;

private:
    void ButtonCancelOnClicked();
};

} // namespace Sources::UI
