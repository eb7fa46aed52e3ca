#pragma once
// Presents a newly opened chapter with a preview of its pictures and invites the player to rate the game.

#include "framework/core/Rating/NativeRating.h"
#include "framework/ui/ViewDialog.h"
#include "game/Screens/BackKey.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <memory>
#include <vector>

namespace Sources {
class Chapter;
}

namespace Sources::UI {

class WindowRewardAndRate : public Tarvo::UI::ViewDialog<>, public IBackKeyHandler {
public:
    std::shared_ptr<Tarvo::UI::DialogHandler<>> Open(Sources::Chapter& chapter);
    void OnRate();

    // Present while the window is active.
    [[nodiscard]] Tarvo::NativeRating* Rating() const noexcept { return _rating.get(); }

    void OnEnable() override;
    // As its close button.
    void OnBackKey() override;
    // Keyboard and gamepad focus starts on closing the window.
    [[nodiscard]] Platform::SceneObject* FirstFocus() override;
    void OnDisable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Button> buttonClose;
    Platform::Ref<Platform::Button> buttonRate;
    std::vector<Platform::Ref<Platform::Image>> images;

protected:
    void OnHide() override;

private:
    void ButtonCloseOnClicked();

    std::unique_ptr<Tarvo::NativeRating> _rating;
    bool _subscribed = false;
};

} // namespace Sources::UI
