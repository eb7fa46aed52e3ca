/*
 * Turns the visible banners and the full-screen ad it is given into scene objects on a canvas of
 * its own. Sync does the work: it releases the strips of banners that went, finds and places a
 * strip for each banner in the list, then fills in or hides the full-screen ad. Strips are slots
 * in a vector that keep their index until the whole list is cleared, which the tap handlers rely
 * on. Root has to run before a slot is picked, because it forgets the slots whenever it builds a
 * new canvas. Taps leave through onBannerTapped and onClose.
 */
#include "platform/sdk/MobileAdsOverlay.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Font.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Platform::Sdk {

namespace {

// Above every canvas of the game.
constexpr int OverlaySortingOrder = 32000;

RectTransform& Place(SceneObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    auto& rect = RectTransform::Ensure(*object);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text* Label(SceneObject* parent, const char* name, float size, TextAlignment alignment, Color color) {
    auto* object = SceneObject::CreateWith<RectTransform>(name, parent);
    // Stretched over the parent with a margin: the size of -40 by -20 about a centred pivot leaves
    // 20 free on the left and right and 10 above and below.
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20});
    auto* text = object->AddComponent<Text>();
    text->font = Assets::Load<Font>("Fonts/NotoSans-Bold");
    text->fontSize = size;
    text->alignment = alignment;
    text->color = color;
    // The text lies over a button's image, so it must not take the taps meant for the button.
    text->raycastTarget = false;
    text->wordWrapping = false;
    return text;
}

float ScreenHeight() {
    return static_cast<float>(Device::ScreenHeight());
}

// The full-width size leaves the height to the service: about 9% of the screen, as a phone's banner.
float BannerHeight() {
    // A screen 1080 high gives 97.2, rounded to 97; one 500 high gives 45, raised to the least
    // height of 50.
    return std::max(50.0f, std::round(ScreenHeight() * 0.09f));
}

} // namespace

SceneObject* MobileAdsOverlay::Root() {
    if (auto* root = _root.Get()) {
        return root;
    }
    auto* root = SceneObject::CreateWith<RectTransform>("[MobileAds]");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = OverlaySortingOrder;
    root->AddComponent<GraphicRaycaster>();
    SceneManager::DontDestroyOnLoad(root);
    _root = root;
    // The strips and the full-screen ad were children of the old root, so what is remembered of
    // them is dropped and made again when needed.
    _strips.clear();
    _fullScreen.Reset();
    return root;
}

void MobileAdsOverlay::MakeStrip(std::size_t index, std::string_view adUnitId) {
    auto* object = SceneObject::CreateWith<RectTransform>("Banner " + std::string(adUnitId), Root());
    auto* background = object->AddComponent<Image>();
    background->color = Color::Rgb(0xf2d16b);
    auto* button = object->AddComponent<Button>();
    // The slot, not the banner: the strip serves one banner of its ad unit after another.
    button->EventClick().Add(Delegate<void()>(this, [this, index] {
        // A released slot has id 0 and its tap is dropped. The bounds check covers a list that was
        // cleared after the button was made.
        if (onBannerTapped && index < _strips.size() && _strips[index].id != 0) {
            onBannerTapped(_strips[index].id);
        }
    }));
    Text* text = Label(object, "Label", BannerHeight() * 0.38f, TextAlignment::Center, Color::Rgb(0x3a2a00));
    SetLabel(text, "Test ad  \u00b7  banner  \u00b7  ", adUnitId);
    Strip& strip = _strips[index];
    strip.object = object;
    strip.adUnitId.assign(adUnitId);
}

SceneObject* MobileAdsOverlay::StripFor(const BannerView& banner) {
    // A banner that already has a strip keeps it, so a change of position only moves the strip.
    for (const Strip& strip : _strips) {
        if (strip.id == banner.id && strip.object) {
            return strip.object.Get();
        }
    }
    // A free strip of the banner's ad unit, else a slot whose strip is gone, else a new one.
    std::size_t chosen = _strips.size();
    // Say slot 0 is in use, slot 1 has lost its object and slot 2 is free with the right ad unit:
    // slot 1 is noted first, then slot 2 replaces it and ends the search. A free strip of another
    // ad unit is passed over, because its label names that unit.
    for (std::size_t i = 0; i < _strips.size(); ++i) {
        const Strip& strip = _strips[i];
        if (strip.id != 0) {
            continue;
        }
        if (strip.object && strip.adUnitId == banner.adUnitId) {
            chosen = i;
            break;
        }
        if (!strip.object && chosen == _strips.size()) {
            chosen = i;
        }
    }
    if (chosen == _strips.size()) {
        _strips.emplace_back();
    }
    if (!_strips[chosen].object) {
        MakeStrip(chosen, banner.adUnitId);
    }
    // Taken only now, since emplace_back above may move the slots and leave an earlier reference
    // dangling.
    Strip& strip = _strips[chosen];
    strip.id = banner.id;
    SceneObject* object = strip.object.Get();
    object->SetActive(true);
    return object;
}

void MobileAdsOverlay::Prepare(std::string_view adUnitId) {
    // Called ahead of the search: a root built later, inside MakeStrip, would clear the slot just
    // added.
    Root();
    // One strip per ad unit is enough here, in use or not. If two banners of the same unit are
    // visible at once, StripFor makes the second strip.
    for (const Strip& strip : _strips) {
        if (strip.object && strip.adUnitId == adUnitId) {
            return;
        }
    }
    _strips.emplace_back();
    MakeStrip(_strips.size() - 1, adUnitId);
    // The id stays 0, which marks the strip as free for StripFor.
    _strips.back().object->SetActive(false);
}

void MobileAdsOverlay::SetLabel(Text* text, std::string_view prefix, std::string_view adUnitId) {
    // The same string serves each label, so its room is reused.
    _label.assign(prefix);
    _label.append(adUnitId);
    text->SetText(_label);
}

SceneObject* MobileAdsOverlay::MakeFullScreen() {
    auto* object = SceneObject::CreateWith<RectTransform>("Full-screen ad", Root());
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* background = object->AddComponent<Image>();
    background->color = Color::Rgb(0x14202e);

    _title = Label(object, "Title", ScreenHeight() * 0.12f, TextAlignment::Center, Color::White());
    Place(&_title->GetSceneObject(), {0, 0.5f}, {1, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    _title->SetText("Test ad");
    _detail = Label(object, "Detail", ScreenHeight() * 0.045f, TextAlignment::Center, Color::Rgb(0xb8c4d0));
    Place(&_detail->GetSceneObject(), {0, 0.35f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    _countdown =
        Label(object, "Countdown", ScreenHeight() * 0.05f, TextAlignment::Center, Color::Rgb(0xf2d16b));
    Place(&_countdown->GetSceneObject(), {0, 0.15f}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    auto* close = SceneObject::CreateWith<RectTransform>("Close", object);
    const float size = ScreenHeight() * 0.1f;
    Place(close, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {size * 2.2f, size});
    close->AddComponent<Image>()->color = Color::Rgb(0xe8edf2);
    close->AddComponent<Button>()->EventClick().Add(Delegate<void()>(this, [this] {
        if (onClose) {
            onClose();
        }
    }));
    Label(close, "Label", size * 0.45f, TextAlignment::Center, Color::Rgb(0x14202e))->SetText("Close");
    _close = close;
    _fullScreen = object;
    return object;
}

void MobileAdsOverlay::Sync(const std::vector<BannerView>& banners, const FullScreenView& fullScreen) {
    // With nothing to show and no canvas yet, none is made.
    if (banners.empty() && fullScreen.id == 0 && !_root) {
        return;
    }
    Root();
    // Strips of ads that are gone or hidden are put away.
    for (Strip& strip : _strips) {
        if (strip.id == 0) {
            continue;
        }
        if (!strip.object) {
            strip.id = 0; // made anew when a banner needs it
            continue;
        }
        bool visible = std::any_of(banners.begin(), banners.end(),
                                   [&](const BannerView& b) { return b.id == strip.id; });
        if (!visible) {
            // Released before the banners below are placed, so a new banner of the same ad unit
            // can take over this strip within the same call.
            strip.id = 0;
            if (SceneObject* object = strip.object.Get()) {
                object->SetActive(false);
            }
        }
    }
    // A phone's banner sits inside the safe area: above the gesture bar, clear of the notch.
    const Rect safe = Device::SafeArea();
    const float left = safe.x;
    const float right = static_cast<float>(Device::ScreenWidth()) - safe.XMax();
    for (const auto& banner : banners) {
        SceneObject* object = StripFor(banner);
        const bool top = banner.position == AdPosition::Top;
        // Offsets run from the anchored edge. On a screen 2400 high with a safe area from 60 to
        // 2300, a bottom banner sits at 60 and a top one at -100.
        const float y = top ? -(static_cast<float>(Device::ScreenHeight()) - safe.YMax()) : safe.y;
        // The strip spans the width less both insets. With a width of 1000, left 40 and right 80,
        // it is 880 wide and its centre moves by -20, so it covers 40 to 920.
        Place(object, {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f},
              {(left - right) / 2, y}, {-(left + right), BannerHeight()});
    }

    if (fullScreen.id == 0) {
        if (auto* object = _fullScreen.Get()) {
            object->SetActive(false);
        }
        return;
    }
    SceneObject* object = _fullScreen.Get();
    if (object == nullptr) {
        object = MakeFullScreen();
    }
    object->SetActive(true);
    // The ad covers the whole screen; its close button stays in the safe area's corner, clear of a notch.
    if (SceneObject* close = _close.Get()) {
        auto& rect = RectTransform::Ensure(*close);
        // The button's height is a tenth of the screen height at the time it was made: 100 on a
        // screen 1000 high, for a gap of 30.
        const float gap = rect.sizeDelta.y * 0.3f;
        rect.anchoredPosition = {-(right + gap),
                                 -(static_cast<float>(Device::ScreenHeight()) - safe.YMax() + gap)};
    }
    // Full-screen ads cover the banners.
    object->SetSiblingIndex(static_cast<int>(Root()->ChildCount()) - 1);
    SetLabel(_detail.Get(), fullScreen.rewarded ? "Rewarded video  \u00b7  " : "Interstitial  \u00b7  ",
             fullScreen.adUnitId);
    if (!fullScreen.rewarded) {
        _countdown->SetText("");
    } else if (fullScreen.rewardGranted) {
        _countdown->SetText("Reward granted");
    } else {
        // Sixteen characters hold any 32-bit int, whose longest form has eleven, so the conversion
        // cannot run out of room.
        std::array<char, 16> seconds{};
        auto end =
            std::to_chars(seconds.data(), seconds.data() + seconds.size(), fullScreen.rewardSeconds).ptr;
        _label.assign("Reward in ");
        _label.append(seconds.data(), end);
        _label.append(" s");
        _countdown->SetText(_label);
    }
}

void MobileAdsOverlay::Clear() {
    if (auto* root = _root.Get()) {
        Object::Destroy(root);
    }
    // Forgetting the root makes the next Sync or Prepare build a fresh canvas instead of using the
    // one being destroyed.
    _root.Reset();
    _strips.clear();
    _fullScreen.Reset();
}

} // namespace Platform::Sdk
