// Every screen and window on the screens the game is laid out for: a landscape phone, a tablet, a small old
// phone and a 21:9 phone with a notch and a gesture bar, in English and in the languages with the longest
// texts, the ad network's full-screen ads among them. On each, everything that takes a tap lies inside the
// screen and its safe area, is at least 7 mm across at the device's density and overlaps nothing else that
// takes a tap (the ad banner included), and no text runs out of its rectangle. On a portrait screen only the
// turn-your-device message can be seen.

#include "tests/game/LevelPlay.h"

#include "framework/core/Localization/Localization.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/ScreenVictory.h"
#include "game/Screens/WindowHint.h"
#include "game/Screens/WindowRewardAndRate.h"
#include "game/Screens/WindowStepsAreOver.h"
#include "game/Services/Ads.h"
#include "platform/ClickArea2D.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/PointerHandlers.h"
#include "platform/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <map>
#include <optional>

namespace LevelPlay {
namespace {

using Platform::Rect;
using Platform::Vector2;

struct Shape {
    const char* name;
    int width;
    int height;
    float dpi; // the device's real density
    std::optional<Rect> safeArea;
};

// A 6.4" phone, a 9.7" tablet, a 4" phone and a 6.7" 21:9 phone held with its notch on the left (insets of
// 140 px at the sides, the gesture bar's 63 px at the bottom).
const Shape Phone{"Phone", 2340, 1080, 403, std::nullopt};
const Shape Tablet{"Tablet", 2048, 1536, 264, std::nullopt};
const Shape SmallPhone{"SmallPhone", 800, 480, 233, std::nullopt};
const Shape NotchedPhone{"NotchedPhone", 2520, 1080, 422, Rect{140, 63, 2240, 1017}};

constexpr float MinimumMillimetres = 7;

struct ShapeCase {
    Shape shape;
    const char* language;
};

std::string CaseName(const testing::TestParamInfo<ShapeCase>& info) {
    return std::string(info.param.shape.name) + info.param.language;
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMax(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()),
                        std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax()));
}

float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin());
    const float h = std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin());
    return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const Rect& inner, const Rect& outer, float tolerance = 1) {
    return inner.XMin() >= outer.XMin() - tolerance && inner.YMin() >= outer.YMin() - tolerance &&
           inner.XMax() <= outer.XMax() + tolerance && inner.YMax() <= outer.YMax() + tolerance;
}

Rect ScreenRect(const Platform::Matrix4& toScreen, const Rect& local) {
    Rect box = Rect::MinMax(1e9f, 1e9f, -1e9f, -1e9f);
    for (Vector2 corner : {Vector2(local.XMin(), local.YMin()), Vector2(local.XMin(), local.YMax()),
                           Vector2(local.XMax(), local.YMax()), Vector2(local.XMax(), local.YMin())}) {
        const Vector2 p(toScreen * Platform::Vector4(corner, 0, 1));
        box = Union(box, Rect::MinMax(p.x, p.y, p.x, p.y));
    }
    return box;
}

// The object that takes the taps of a hit: the hit's own or its nearest parent's click handler.
Platform::SceneObject* HandlerOf(Platform::SceneObject* hit) {
    for (Platform::SceneObject* o = hit; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (dynamic_cast<Platform::IPointerClickHandler*>(c.get()) != nullptr &&
                c->IsActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

class ScreenShapes : public testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override {
        const ShapeCase& c = GetParam();
        TestSupport::GameHarness::Settings settings;
        settings.configure = [c](Platform::Options& options) {
            options.screenWidth = c.shape.width;
            options.screenHeight = c.shape.height;
            if (c.shape.safeArea) {
                const Rect& a = *c.shape.safeArea;
                options.safeArea = std::array<float, 4>{a.x, a.y, a.width, a.height};
            }
            options.language = c.language;
            options.extra["ads-delay"] = "0";
        };
        // The first chapter under way: open, finished and locked levels, open and blocked chapters.
        settings.preferences = {{"general_GameSession",
                                 "{\"chapters\":[{\"levels\":[{\"stars\":3},{\"stars\":2},{\"stars\":1}],"
                                 "\"isPresented\":true}]}"},
                                {"general_GameHints", "{\"tapsCostSteps\":true}"}};
        harness = std::make_unique<TestSupport::GameHarness>(dir.Path(), settings);
        screen = Rect{0, 0, static_cast<float>(c.shape.width), static_cast<float>(c.shape.height)};
        safeArea = c.shape.safeArea.value_or(screen);
        minimum = MinimumMillimetres / 25.4f * c.shape.dpi;
    }

    struct Element {
        Platform::SceneObject* object;
        Rect box;
    };

    // What takes a tap and is not covered by something above it, each with the box it is drawn in; the
    // full-screen catchers under open panels are left out (they cover everything on purpose).
    [[nodiscard]] std::vector<Element> Interactive() const {
        std::map<Platform::SceneObject*, Rect> boxes;
        for (const auto& item : Platform::RenderSystem::CollectUI()) {
            if (!item.raycastable || item.alpha * item.graphic->Alpha() < 0.05f) {
                continue;
            }
            Platform::SceneObject* handler = HandlerOf(&item.graphic->GetSceneObject());
            if (handler == nullptr) {
                continue;
            }
            const Rect box = ScreenRect(item.toScreen, item.graphic->GetRectTransform().GetRect());
            auto [it, added] = boxes.emplace(handler, box);
            if (!added) {
                it->second = Union(it->second, box);
            }
        }
        for (const Platform::ClickArea2D* area : Platform::RenderSystem::ClickAreas()) {
            if (!area->IsActiveAndEnabled()) {
                continue;
            }
            Vector2 corners[4];
            area->WorldCorners(corners);
            Rect box = Rect::MinMax(1e9f, 1e9f, -1e9f, -1e9f);
            for (const Vector2& corner : corners) {
                const Vector2 p = Sources::UI::UiPoint::WorldToScreen(Platform::Vector3(corner, 0));
                box = Union(box, Rect::MinMax(p.x, p.y, p.x, p.y));
            }
            boxes.emplace(&const_cast<Platform::ClickArea2D*>(area)->GetSceneObject(), box);
        }
        std::vector<Element> elements;
        for (const auto& [object, box] : boxes) {
            if (box.width >= screen.width && box.height >= screen.height) {
                continue;
            }
            // Covered unless a press on the part of it on the screen reaches it.
            const Rect seen =
                Rect::MinMax(std::max(box.XMin(), screen.XMin()), std::max(box.YMin(), screen.YMin()),
                             std::min(box.XMax(), screen.XMax()), std::min(box.YMax(), screen.YMax()));
            const Vector2 centre = seen.width > 0 && seen.height > 0 ? seen.Center() : box.Center();
            if (HandlerOf(Platform::EventSystem::Raycast(centre).object) != object &&
                (seen.width > 0 && seen.height > 0)) {
                continue;
            }
            elements.push_back({object, box});
        }
        return elements;
    }

    static std::string NameOf(const Platform::SceneObject* object) {
        std::string name = object->Name();
        for (const Platform::SceneObject* o = object->Parent(); o != nullptr; o = o->Parent()) {
            name = o->Name() + "/" + name;
        }
        return name;
    }

    // The checks of one screen or window as it is shown now.
    void Check(const std::string& what) {
        SCOPED_TRACE(what);
        harness->RunFrames(2);
        const std::vector<Element> elements = Interactive();
        EXPECT_FALSE(elements.empty());
        for (const Element& e : elements) {
            const std::string name = NameOf(e.object);
            EXPECT_TRUE(Inside(e.box, screen)) << name << " runs off the screen";
            EXPECT_TRUE(Inside(e.box, safeArea)) << name << " lies outside the safe area";
            // The ad network sizes its own banner.
            const bool ours = name.rfind("[MobileAds]", 0) != 0;
            EXPECT_TRUE(!ours || std::min(e.box.width, e.box.height) >= minimum)
                << name << " is " << std::min(e.box.width, e.box.height) / GetParam().shape.dpi * 25.4f
                << " mm across";
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                EXPECT_LT(Overlap(elements[i].box, elements[j].box), 2.0f)
                    << NameOf(elements[i].object) << " overlaps " << NameOf(elements[j].object);
            }
        }
        for (const auto& item : Platform::RenderSystem::CollectUI()) {
            auto* label = dynamic_cast<Platform::Text*>(item.graphic);
            if (label == nullptr || item.alpha * label->Alpha() < 0.05f || label->GetText().empty()) {
                continue;
            }
            const Rect bounds = label->TextBounds();
            // A glyph may reach a little past its pen position (a J's hook, an italic overhang).
            const float overhang = std::max(2.0f, 0.12f * label->EffectiveFontSize());
            EXPECT_TRUE(Inside(bounds, label->GetRectTransform().GetRect(), overhang))
                << NameOf(&label->GetSceneObject()) << " \"" << label->GetText()
                << "\" runs out of its rectangle";
            EXPECT_TRUE(Inside(ScreenRect(item.toScreen, bounds), screen))
                << NameOf(&label->GetSceneObject()) << " \"" << label->GetText() << "\" runs off the screen";
        }
    }

    void Open(std::string_view view) { ASSERT_TRUE(harness->WaitForView(view, 900)) << view; }

    void Back() {
        Platform::Input::QueueKey(Platform::Key::Escape);
        harness->RunFrames(40);
    }

    TestSupport::TempDir dir;
    std::unique_ptr<TestSupport::GameHarness> harness;
    Rect screen;
    Rect safeArea;
    float minimum = 0;
};

TEST_P(ScreenShapes, EverythingThatTakesATapFitsTheScreenAndItsSafeAreaAndStaysTappable) {
    Open("ScreenMenu");
    ASSERT_TRUE(harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::VisibleBannerCount() > 0; }))
        << "the banner is part of the screen";
    Check("menu");
    ASSERT_TRUE(harness->Click("ScreenMenu", "Settings"));
    Check("menu with its settings");
    ASSERT_TRUE(harness->Click("ScreenMenu", "SettingsPanel/Language"));
    Open("WindowLanguages");
    Check("languages");
    Back();
    Open("ScreenMenu");
    ASSERT_TRUE(harness->Click("ScreenMenu", "Exit"));
    Open("WindowExitConfirm");
    Check("exit confirmation");
    Back();
    Open("ScreenMenu");
    ASSERT_TRUE(harness->Click("ScreenMenu", "Statistics"));
    Open("ScreenStatistics");
    Check("statistics");
    Back();
    Open("ScreenMenu");
    (void)Ui().Create<Sources::UI::WindowRewardAndRate>().Open(*Game::Chapters().at(1));
    Open("WindowRewardAndRate");
    Check("chapter opened");
    Back();

    // The daily board, from its card under the chapters.
    Open("ScreenMenu");
    ASSERT_TRUE(harness->Click("ScreenMenu", "Daily"));
    ASSERT_TRUE(harness->RunUntil(
        [] {
            auto* level = dynamic_cast<ScreenGame*>(Ui().ActiveScreen());
            return level != nullptr && level->IsPlaying();
        },
        3600));
    harness->RunFrames(60);
    Check("daily board");
    Ui().TransitionTo<Sources::UI::ScreenMenu>();

    Open("ScreenMenu");
    ASSERT_TRUE(harness->Click("ScreenMenu", "Chapters/Chapter_Animals"));
    Open("ScreenChapter");
    ASSERT_TRUE(harness->RunUntil(
        [&] { return harness->FindInView("ScreenChapter", "Levels/LevelSelector") != nullptr; }));
    Check("chapter");

    // The largest board of the chapter.
    Sources::Chapter& chapter = *Game::Chapters().at(0);
    const auto& levels = chapter.Levels();
    auto largest = std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        return a->TileCount() < b->TileCount();
    });
    Game::Data().Level = largest->get();
    Ui().TransitionTo<ScreenGame>();
    ASSERT_TRUE(harness->RunUntil(
        [] {
            auto* level = dynamic_cast<ScreenGame*>(Ui().ActiveScreen());
            return level != nullptr && level->IsPlaying();
        },
        3600));
    harness->RunFrames(60);
    Check("level " + std::to_string((*largest)->Order()) + " of " + std::to_string((*largest)->TileCount()) +
          " tiles");
    ASSERT_TRUE(harness->Click("ScreenGame", "ButtonSettings"));
    Check("level with its settings");
    Back();
    Back();
    Open("WindowLeaveLevel");
    Check("leave the level");
    Back();
    (void)Ui().Create<Sources::UI::WindowHint>().Open();
    Open("WindowHint");
    Check("how to play");
    Back();
    auto& offer = Ui().Create<Sources::UI::WindowStepsAreOver>();
    (void)offer.Open(ScreenGame::ExtraSteps);
    Open("WindowStepsAreOver");
    Check("out of moves");
    // The video, as the ad network shows it over everything: only its close button takes a tap.
    ASSERT_TRUE(harness->RunUntil([&] { return offer.buttonWatch->IsInteractable(); }, 600));
    offer.buttonWatch->Press();
    ASSERT_TRUE(harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }));
    Check("rewarded video");
    Back();
    ASSERT_FALSE(Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing());

    Game::Data().Level = levels.front().get();
    Ui().TransitionTo<Sources::UI::ScreenVictory>();
    Open("ScreenVictory");
    Check("victory");
    // The ad between levels.
    auto& interstitial = Game::Ads().Interstitial();
    ASSERT_TRUE(harness->RunUntil([&] { return interstitial.IsReady(); }, 600));
    interstitial.Show();
    ASSERT_TRUE(harness->RunUntil([] { return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing(); }));
    Check("interstitial");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         // French has the longest texts, German and Russian the longest words; the other
                         // languages on the smallest screen.
                         testing::Values(ShapeCase{Phone, "English"}, ShapeCase{Tablet, "English"},
                                         ShapeCase{SmallPhone, "English"}, ShapeCase{NotchedPhone, "English"},
                                         ShapeCase{Phone, "French"}, ShapeCase{Tablet, "French"},
                                         ShapeCase{SmallPhone, "French"}, ShapeCase{NotchedPhone, "French"},
                                         ShapeCase{SmallPhone, "German"}, ShapeCase{Tablet, "Russian"},
                                         ShapeCase{SmallPhone, "Russian"}, ShapeCase{SmallPhone, "Spanish"},
                                         ShapeCase{SmallPhone, "Italian"},
                                         ShapeCase{SmallPhone, "Portuguese"},
                                         ShapeCase{SmallPhone, "Ukrainian"}, ShapeCase{SmallPhone, "Polish"},
                                         ShapeCase{SmallPhone, "Turkish"}),
                         CaseName);

TEST_P(ScreenShapes, HeldUprightOnlyTheTurnMessageShows) {
    Open("ScreenMenu");
    const Shape& shape = GetParam().shape;
    Platform::Device::Resize(shape.height, shape.width);
    harness->RunFrames(3);
    screen = Rect{0, 0, static_cast<float>(shape.height), static_cast<float>(shape.width)};
    EXPECT_TRUE(Interactive().empty()) << "nothing can be tapped under the message";
    for (const auto& item : Platform::RenderSystem::CollectUI()) {
        auto* label = dynamic_cast<Platform::Text*>(item.graphic);
        if (label != nullptr && label->GetSceneObject().Name() == "Title" &&
            label->GetText() == Game::Localization().Translate("turn device")) {
            EXPECT_TRUE(Inside(ScreenRect(item.toScreen, label->TextBounds()), screen));
            return;
        }
    }
    ADD_FAILURE() << "no turn-your-device message";
}

} // namespace
} // namespace LevelPlay
