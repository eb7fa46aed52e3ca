/*
 * Open puts the chapter's pictures into the image slots before the window is shown. The rating
 * object lives from OnEnable to OnDisable, and OnRate starts its flow. Rating, the close button
 * and the back key all end in CloseComplete, so the handler does not tell the caller which one it
 * was.
 */
#include "game/Screens/WindowRewardAndRate.h"

#include "game/Model/Chapter.h"
#include "game/Model/TileSet.h"
#include "game/Model/Translation.h"
#include "game/Screens/Header.h"
#include "game/Screens/Notice.h"

namespace Sources::UI {

std::shared_ptr<Tarvo::UI::DialogHandler<>> WindowRewardAndRate::Open(Sources::Chapter& chapter) {
    std::shared_ptr<Scriptables::TileSet> tiles = chapter.LoadTiles();
    for (std::size_t i = 0; i < images.size(); ++i) {
        Platform::Image* image = images[i].Get();
        if (image == nullptr) {
            continue;
        }
        // A missing set (already reported by the chapter) leaves the authored pictures.
        if (tiles && static_cast<int>(i) < tiles->Count()) {
            image->SetSprite((*tiles)[static_cast<int>(i)]);
        }
    }
    return Show();
}

void WindowRewardAndRate::OnEnable() {
    ViewDialog::OnEnable();
    // The handlers are attached only the first time, whereas the rating object below is made anew
    // at each enabling.
    if (!_subscribed) {
        _subscribed = true;
        Platform::OnClick<&WindowRewardAndRate::ButtonCloseOnClicked>(buttonClose, this);
        Platform::OnClick<&WindowRewardAndRate::OnRate>(buttonRate, this);
    }
    _rating = Tarvo::NativeRating::Create();
    Header::Hide();
}

void WindowRewardAndRate::OnDisable() {
    if (_rating) {
        _rating->Dispose();
        _rating.reset();
    }
    ViewDialog::OnDisable();
}

void WindowRewardAndRate::OnHide() {
    ViewDialog::OnHide();
    Header::Show();
}

void WindowRewardAndRate::OnRate() {
    // There is no rating object outside the enabled time, so a call then does nothing.
    if (!_rating) {
        return;
    }
    // The callback asks about the store page before closing, because closing can disable the
    // window, and OnDisable drops the rating object.
    _rating->Open([this] {
        // The window closes as the flow ends; the notice stays where the player tapped.
        if (Platform::Button* rate = buttonRate.Get(); rate != nullptr && _rating->StorePageUnavailable()) {
            Notice::Show(Translation::StoreUnavailable, *rate);
        }
        CloseComplete();
    });
}

void WindowRewardAndRate::ButtonCloseOnClicked() {
    CloseComplete();
}

void WindowRewardAndRate::OnBackKey() {
    ButtonCloseOnClicked();
}

void WindowRewardAndRate::VisitFields(Platform::FieldVisitor& v) {
    ViewDialog::VisitFields(v);
    Platform::Field(v, "buttonClose", buttonClose);
    Platform::Field(v, "buttonRate", buttonRate);
    Platform::Field(v, "images", images);
}

Platform::SceneObject* WindowRewardAndRate::FirstFocus() {
    return buttonClose.Get() != nullptr ? &buttonClose->GetSceneObject() : nullptr;
}

} // namespace Sources::UI
