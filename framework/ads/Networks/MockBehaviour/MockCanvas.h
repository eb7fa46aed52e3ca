#pragma once
// The overlay of the mock ads network: plain on-screen buttons in place of real ads. Built from the view
// template "MockAdsNetworkCanvas", which fills the fields up to anchoredBannerLabel.

#include "framework/ads/AdAnchor.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace Platform {
class Button;
class RectTransform;
class Text;
} // namespace Platform

namespace Tarvo::Ads::Networks::MockBehaviour {

class MockCanvas : public Platform::Component {
public:
    // The mock banner's frame.
    Platform::Ref<Platform::RectTransform> anchoredRect;
    // Ends a full-screen mock ad as watched to the end.
    Platform::Ref<Platform::Button> buttonSuccess;
    Platform::Ref<Platform::Button> buttonFailed;
    Platform::Ref<Platform::Button> buttonCanceled;
    // The full-screen mock ad; pressing it counts as opening the ad.
    Platform::Ref<Platform::Button> buttonFullscreen;
    // The mock banner; pressing it counts as opening the banner.
    Platform::Ref<Platform::Button> buttonAnchored;
    // Shows the number of the mock banner.
    Platform::Ref<Platform::Text> anchoredBannerLabel;

    Platform::Event<> EventSuccess{Platform::NothingHandler<>()};
    Platform::Event<> EventFailed{Platform::NothingHandler<>()};
    Platform::Event<> EventCanceled{Platform::NothingHandler<>()};
    Platform::Event<> EventFullscreenClicked{Platform::NothingHandler<>()};
    Platform::Event<> EventAnchoredClicked{Platform::NothingHandler<>()};

    // Pins the banner to the anchor's edge, numbers it and shows it; the first banner reads 0.
    void ShowAnchored(AdAnchor anchor);
    void HideAnchored();
    // The full-screen ad without the cancel button.
    void ShowInterstitial();
    // The full-screen ad with the cancel button.
    void ShowRewardedVideo();
    void HideFullscreen();

    void Awake() override;
    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    void ButtonSuccessOnEventClick() { EventSuccess.Raise(); }
    void ButtonFailedOnEventClick() { EventFailed.Raise(); }
    void ButtonCanceledOnEventClick() { EventCanceled.Raise(); }
    void ButtonFullscreenOnEventClick() { EventFullscreenClicked.Raise(); }
    void ButtonAnchoredOnEventClick() { EventAnchoredClicked.Raise(); }

    std::int32_t _anchoredBannerIndex = 0;
};

} // namespace Tarvo::Ads::Networks::MockBehaviour
