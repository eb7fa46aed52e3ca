/*
 * Turns button presses into canvas events and switches the buttons on and off for the mock units.
 * Awake connects each button to a private handler that raises the matching event, so a unit
 * listens to the canvas and not to the buttons. The show and hide methods only change what is
 * visible; they raise no events.
 */
#include "framework/ads/Networks/MockBehaviour/MockCanvas.h"

#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace Tarvo::Ads::Networks::MockBehaviour {

namespace {

// Switches the whole scene object, so whatever hangs below the button goes with it. An empty
// reference is skipped.
void SetShown(const Platform::Ref<Platform::Button>& button, bool shown) {
    if (auto* b = button.Get()) {
        b->GetSceneObject().SetActive(shown);
    }
}

} // namespace

void MockCanvas::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "anchoredRect", anchoredRect);
    Platform::Field(v, "buttonSuccess", buttonSuccess);
    Platform::Field(v, "buttonFailed", buttonFailed);
    Platform::Field(v, "buttonCanceled", buttonCanceled);
    Platform::Field(v, "buttonFullscreen", buttonFullscreen);
    Platform::Field(v, "buttonAnchored", buttonAnchored);
    Platform::Field(v, "anchoredBannerLabel", anchoredBannerLabel);
}

void MockCanvas::Awake() {
    using Handler = Platform::Delegate<void()>;
    Platform::OnClick(buttonSuccess, Handler::Bind<&MockCanvas::ButtonSuccessOnEventClick>(this));
    Platform::OnClick(buttonFailed, Handler::Bind<&MockCanvas::ButtonFailedOnEventClick>(this));
    Platform::OnClick(buttonCanceled, Handler::Bind<&MockCanvas::ButtonCanceledOnEventClick>(this));
    Platform::OnClick(buttonFullscreen, Handler::Bind<&MockCanvas::ButtonFullscreenOnEventClick>(this));
    Platform::OnClick(buttonAnchored, Handler::Bind<&MockCanvas::ButtonAnchoredOnEventClick>(this));
    HideFullscreen();
    HideAnchored();
    // Keeps the overlay through scene changes, since the units hold on to this same canvas.
    Platform::SceneManager::DontDestroyOnLoad(&GetSceneObject());
}

void MockCanvas::ShowAnchored(AdAnchor anchor) {
    if (auto* rect = anchoredRect.Get()) {
        // Vertical anchors run from 0 at the bottom to 1 at the top. For Top, both anchors and the
        // pivot get y = 1, so a zero offset lays the banner's upper edge on the parent's upper
        // edge. Any other value pins it to the bottom, and x keeps the template's layout.
        const float edge = anchor == AdAnchor::Top ? 1.0f : 0.0f;
        rect->SetAnchorMin({rect->AnchorMin().x, edge});
        rect->SetAnchorMax({rect->AnchorMax().x, edge});
        rect->SetPivot({rect->Pivot().x, edge});
        rect->SetAnchoredPosition({0, 0});
    }
    if (auto* label = anchoredBannerLabel.Get()) {
        label->SetText(std::to_string(_anchoredBannerIndex));
    }
    // Advances even without a label, so the number counts showings: 0, then 1, then 2.
    ++_anchoredBannerIndex;
    SetShown(buttonAnchored, true);
}

void MockCanvas::HideAnchored() {
    SetShown(buttonAnchored, false);
}

void MockCanvas::ShowInterstitial() {
    SetShown(buttonFullscreen, true);
    // Set explicitly both here and in ShowRewardedVideo, because the shared button keeps its state
    // from the previous ad.
    SetShown(buttonCanceled, false);
}

void MockCanvas::ShowRewardedVideo() {
    SetShown(buttonFullscreen, true);
    SetShown(buttonCanceled, true);
}

void MockCanvas::HideFullscreen() {
    SetShown(buttonFullscreen, false);
}

} // namespace Tarvo::Ads::Networks::MockBehaviour
