#include "platform/sdk/MobileAdsOverlay.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Font.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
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
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20});
    auto* text = object->AddComponent<Text>();
    text->font = Assets::Load<Font>("Fonts/NotoSans-Bold");
    text->fontSize = size;
    text->alignment = alignment;
    text->color = color;
    text->raycastTarget = false;
    text->wordWrapping = false;
    return text;
}

float ScreenHeight() {
    return Application::Exists() ? static_cast<float>(Application::Current().GetOptions().screenHeight)
                                 : 1080.0f;
}

// The full-width size leaves the height to the service: about 9% of the screen, as a phone's banner.
float BannerHeight() {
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
    _strips.clear();
    _fullScreen.Reset();
    return root;
}

SceneObject* MobileAdsOverlay::MakeStrip(const BannerView& banner) {
    auto* object = SceneObject::CreateWith<RectTransform>("Banner " + std::string(banner.adUnitId), Root());
    auto* background = object->AddComponent<Image>();
    background->color = Color::Rgb(0xf2d16b);
    auto* button = object->AddComponent<Button>();
    const std::uint64_t id = banner.id;
    button->EventClick().Add(Delegate<void()>(this, [this, id] {
        if (onBannerTapped) {
            onBannerTapped(id);
        }
    }));
    Text* text = Label(object, "Label", BannerHeight() * 0.38f, TextAlignment::Center, Color::Rgb(0x3a2a00));
    text->SetText("Test ad  \u00b7  banner  \u00b7  " + std::string(banner.adUnitId));
    _strips.push_back({banner.id, object});
    return object;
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
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-size * 0.3f, -size * 0.3f}, {size * 2.2f, size});
    close->AddComponent<Image>()->color = Color::Rgb(0xe8edf2);
    close->AddComponent<Button>()->EventClick().Add(Delegate<void()>(this, [this] {
        if (onClose) {
            onClose();
        }
    }));
    Label(close, "Label", size * 0.45f, TextAlignment::Center, Color::Rgb(0x14202e))->SetText("Close");
    _fullScreen = object;
    return object;
}

void MobileAdsOverlay::Sync(const std::vector<BannerView>& banners, const FullScreenView& fullScreen) {
    if (banners.empty() && fullScreen.id == 0 && !_root) {
        return;
    }
    Root();
    // Strips of ads that are gone or hidden.
    for (auto it = _strips.begin(); it != _strips.end();) {
        bool visible =
            std::any_of(banners.begin(), banners.end(), [&](const BannerView& b) { return b.id == it->id; });
        SceneObject* object = it->object.Get();
        if (object == nullptr) {
            it = _strips.erase(it);
            continue;
        }
        if (!visible) {
            Object::Destroy(object);
            it = _strips.erase(it);
            continue;
        }
        ++it;
    }
    for (const auto& banner : banners) {
        SceneObject* object = nullptr;
        for (const auto& strip : _strips) {
            if (strip.id == banner.id) {
                object = strip.object.Get();
            }
        }
        if (object == nullptr) {
            object = MakeStrip(banner);
        }
        const bool top = banner.position == AdPosition::Top;
        Place(object, {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {0, 0},
              {0, BannerHeight()});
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
    // Full-screen ads cover the banners.
    object->SetSiblingIndex(static_cast<int>(Root()->ChildCount()) - 1);
    _detail->SetText(std::string(fullScreen.rewarded ? "Rewarded video" : "Interstitial") + "  \u00b7  " +
                     std::string(fullScreen.adUnitId));
    if (!fullScreen.rewarded) {
        _countdown->SetText("");
    } else if (fullScreen.rewardGranted) {
        _countdown->SetText("Reward granted");
    } else {
        _countdown->SetText("Reward in " + std::to_string(fullScreen.rewardSeconds) + " s");
    }
}

void MobileAdsOverlay::Clear() {
    if (auto* root = _root.Get()) {
        Object::Destroy(root);
    }
    _root.Reset();
    _strips.clear();
    _fullScreen.Reset();
}

} // namespace Platform::Sdk
