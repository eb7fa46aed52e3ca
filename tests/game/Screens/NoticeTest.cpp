// Where the store page for a rating or the privacy policy cannot be opened, the player is told so, in the
// game's language, at the button that was tapped, instead of nothing happening.

#include "framework/core/Localization/Localization.h"
#include "game/Board/UiPoint.h"
#include "game/Model/Game.h"
#include "game/Model/Translation.h"
#include "platform/Device.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using TestSupport::GameHarness;

namespace {

// Chapter 1 complete: the menu presents chapter 2 with the rating window.
GameHarness::Settings RatingWindowAtStart(const char* language) {
    GameHarness::Settings settings;
    std::string levels;
    // The comma goes before each entry but the first, so the ten objects join into one valid JSON
    // array.
    for (int i = 0; i < 10; ++i) {
        levels += std::string(i > 0 ? "," : "") + "{\"stars\":3,\"attempts\":1}";
    }
    settings.preferences = {{"general_GameSession", "{\"chapters\":[{\"levels\":[" + levels + "]}]}"},
                            {"application_localization_language", language}};
    return settings;
}

// The strings are not owned: they are literals or translation keys that outlive the tests. The
// name becomes part of the test's name, so it may hold letters and digits only.
struct Tap {
    const char* name;
    const char* view;   // the view whose button is tapped
    const char* button; // its path in the view
    const char* key;    // what the notice says
};

// GoogleTest finds this overload through the argument's namespace and prints the short name in its
// reports instead of the raw bytes of the struct.
void PrintTo(const Tap& tap, std::ostream* os) {
    *os << tap.name;
}

class NoticeTest : public testing::TestWithParam<std::tuple<Tap, const char*>> {};

TEST_P(NoticeTest, WhereNothingOpensANoticeInTheGamesLanguageAppearsAtTheButtonAndGoes) {
    const auto& [tap, language] = GetParam();
    // Declared before the game, so that the list the opener writes to by reference is still alive
    // while the game is torn down.
    std::vector<std::string> tried;
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), RatingWindowAtStart(language));
    // Refusing each address makes every way of opening the page fail, while the list still shows
    // that an attempt was made.
    Platform::Device::SetUrlOpener([&](const std::string& url) {
        tried.push_back(url);
        return false;
    });
    ASSERT_TRUE(game.WaitForView("WindowRewardAndRate"));
    // At the start the rating window is in front. The policy button belongs to the menu, so that
    // case has to close the window first; the rating case taps in the window itself.
    if (std::string(tap.view) != "WindowRewardAndRate") {
        ASSERT_TRUE(game.Click("WindowRewardAndRate", "Panel/Close"));
        ASSERT_TRUE(game.WaitForView(tap.view));
    }
    Platform::SceneObject* button = game.FindInView(tap.view, tap.button);
    ASSERT_NE(button, nullptr);
    // Measured before the tap, so the notice is later compared with the place where the button
    // stood when it was tapped.
    const Platform::Rect tapped = Sources::UI::UiPoint::ScreenRect(button->GetTransform());
    ASSERT_TRUE(game.Click(*button));

    // The bubble may not exist yet, or may exist but be hidden, so both are checked on each pass
    // until it shows.
    ASSERT_TRUE(game.RunUntil([&] {
        Platform::SceneObject* bubble = game.Find("Notice/Bubble");
        return bubble != nullptr && bubble->ActiveInHierarchy();
    })) << "no notice";
    EXPECT_FALSE(tried.empty()) << "something was tried first";
    Platform::SceneObject* bubble = game.Find("Notice/Bubble");
    auto* text = game.Find("Notice/Bubble/Label")->GetComponent<Platform::Text>();
    EXPECT_EQ(text->GetText(), Sources::Core::Game::Localization().Translate(tap.key));
    // Without this line, a missing translation that came back as the bare key would satisfy the
    // comparison above.
    EXPECT_NE(text->GetText(), tap.key) << "translated";

    // Next to the button, wholly on the screen.
    const Platform::Rect shown = Sources::UI::UiPoint::ScreenRect(bubble->GetTransform());
    const float screenWidth = static_cast<float>(Platform::Device::ScreenWidth());
    const float screenHeight = static_cast<float>(Platform::Device::ScreenHeight());
    EXPECT_GE(shown.XMin(), 0);
    EXPECT_LE(shown.XMax(), screenWidth);
    EXPECT_GE(shown.YMin(), 0);
    EXPECT_LE(shown.YMax(), screenHeight);
    // The larger difference is the vertical gap, negative when the two overlap in height. On a
    // screen 1000 high, a button at 400 to 460 and a bubble at 480 to 540 give max(20, -140) = 20,
    // below the limit of 50.
    EXPECT_LT(std::max(shown.YMin() - tapped.YMax(), tapped.YMin() - shown.YMax()), 0.05f * screenHeight)
        << "just above or below the button";
    // The same measure across, but here it must be negative: a button at 100 to 200 and a bubble
    // at 150 to 400 give max(-50, -300) = -50, so they share a column.
    EXPECT_LT(std::max(shown.XMin() - tapped.XMax(), tapped.XMin() - shown.XMax()), 0)
        << "overlapping the button's column";
    // The two gap checks would also accept a bubble lying on top of the button, where both values
    // are negative.
    EXPECT_FALSE(shown.Overlaps(tapped)) << "the button stays visible";

    // Five seconds at 60 frames a second. The bubble is looked up again and must still be in the
    // scene, hidden rather than destroyed.
    game.RunFrames(5 * 60);
    EXPECT_FALSE(game.Find("Notice/Bubble")->ActiveInHierarchy()) << "it goes by itself";
}

// Two taps times two languages make four tests.
INSTANTIATE_TEST_SUITE_P(Links, NoticeTest,
                         testing::Combine(testing::Values(Tap{"Rate", "WindowRewardAndRate", "Panel/Rate",
                                                              Sources::Translation::StoreUnavailable},
                                                          Tap{"Policy", "ScreenMenu", "Policy",
                                                              Sources::Translation::PolicyUnavailable}),
                                          testing::Values("English", "Polish")),
                         [](const testing::TestParamInfo<std::tuple<Tap, const char*>>& info) {
                             // Gives names such as RateInEnglish, which must be unique within the
                             // suite.
                             return std::string(std::get<0>(info.param).name) + "In" +
                                    std::get<1>(info.param);
                         });

TEST(NoticeTest, APageThatOpensBringsNoNotice) {
    std::vector<std::string> opened;
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), RatingWindowAtStart("English"));
    Platform::Device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        // The list records refused addresses too. Rating tries the store app, is refused and falls
        // back to the web page; the policy opens at the first try. That makes the three entries
        // expected below.
        return url.rfind("https:", 0) == 0; // a desktop: a browser, no store app
    });
    ASSERT_TRUE(game.WaitForView("WindowRewardAndRate"));
    ASSERT_TRUE(game.Click("WindowRewardAndRate", "Panel/Rate"));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Policy"));
    // Half a second in which a notice shown by mistake would have time to appear.
    game.RunFrames(30);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].rfind("market://details?id=", 0), 0u);
    EXPECT_EQ(opened[1].rfind("https://", 0), 0u) << "the store's web page";
    EXPECT_NE(opened[2].find("/policy.html"), std::string::npos);
    Platform::SceneObject* bubble = game.Find("Notice/Bubble");
    // A bubble that was never created counts as no notice, just like a hidden one.
    EXPECT_TRUE(bubble == nullptr || !bubble->ActiveInHierarchy());
}

TEST(NoticeTest, EveryLanguageHasTheNotices) {
    TestSupport::TempDir dir;
    GameHarness game(dir.Path());
    Tarvo::Localization& localization = Sources::Core::Game::Localization();
    for (const auto& translation : localization.Translations()) {
        localization.Set(*translation);
        for (const char* key :
             {Sources::Translation::StoreUnavailable, Sources::Translation::PolicyUnavailable}) {
            EXPECT_TRUE(localization.Contains(key))
                << key << " in " << Platform::ToString(translation->Language());
        }
    }
    // Guards the loop above, which would pass without checking anything if the list were empty.
    // Adding a language means raising this number.
    EXPECT_EQ(localization.Translations().size(), 10u);
}

} // namespace
