#pragma once
// What the simulated ad service puts on screen: a canvas above everything else, kept across scene changes,
// with a labelled strip per visible banner and the full-screen "test ad" with its close button and, for a
// rewarded video, the countdown.

#include "platform/Delegate.h"
#include "platform/Ref.h"
#include "platform/sdk/MobileAds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class SceneObject;
class Text;
} // namespace Platform

namespace Platform::Sdk {

class MobileAdsOverlay {
public:
    // The views refer to the ads' own strings, valid for the call.
    struct BannerView {
        std::uint64_t id;
        std::string_view adUnitId;
        AdPosition position;
        bool operator==(const BannerView& other) const noexcept {
            return id == other.id && position == other.position;
        }
    };
    struct FullScreenView {
        std::uint64_t id = 0; // 0: none
        bool rewarded = false;
        std::string_view adUnitId;
        int rewardSeconds = 0; // whole seconds left, rounded up
        bool rewardGranted = false;
        bool operator==(const FullScreenView& other) const noexcept {
            return id == other.id && rewardSeconds == other.rewardSeconds &&
                   rewardGranted == other.rewardGranted;
        }
    };

    // Brings the screen in line with the ads' state.
    void Sync(const std::vector<BannerView>& banners, const FullScreenView& fullScreen);
    // Makes the (hidden) strip of an ad unit ahead of its first banner, when its banner view is made.
    void Prepare(std::string_view adUnitId);
    void Clear();

    // The user's actions, wired to the buttons.
    Delegate<void(std::uint64_t)> onBannerTapped;
    Delegate<void()> onClose;

private:
    // A banner's strip, labelled with its ad unit. A strip whose banner went is hidden and kept (id 0) for
    // the next banner of that ad unit: banners come and go with every rotation.
    struct Strip {
        std::uint64_t id = 0;
        Ref<SceneObject> object;
        std::string adUnitId;
    };
    SceneObject* Root();
    SceneObject* StripFor(const BannerView& banner);
    void MakeStrip(std::size_t index, std::string_view adUnitId);
    SceneObject* MakeFullScreen();
    void SetLabel(Text* text, std::string_view prefix, std::string_view adUnitId);

    Ref<SceneObject> _root;
    std::vector<Strip> _strips;
    // Labels are put together here.
    std::string _label;
    Ref<SceneObject> _fullScreen;
    Ref<SceneObject> _close;
    Ref<Text> _title;
    Ref<Text> _detail;
    Ref<Text> _countdown;
};

} // namespace Platform::Sdk
