// The menu, the chapter screen and the menu's windows on the real assets, driven through the pointer:
// the first launch, chapter prices and the star count, the presentation of a newly opened chapter, the
// coming-soon chapter, the levels' availability and icons, the exit confirmation and the view pictures.

#include "framework/core/GameAudio.h"
#include "framework/core/Music.h"
#include "framework/core/Service.h"
#include "game/Model/Game.h"
#include "game/Model/TileSet.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/Header.h"
#include "game/Screens/MenuChapterSelector.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Screens/Toast.h"
#include "platform/Assets.h"
#include "platform/SceneObject.h"
#include "platform/sdk/MobileAdsSimulator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::GameHarness;

namespace {

// A stored progress: the stars of each chapter's levels, in order (missing levels have none).
std::string Progress(const std::vector<std::vector<int>>& chapters, const std::vector<bool>& presented = {}) {
    // The text is built by hand in the shape the game stores. Progress({{3, 2}}) gives one chapter
    // whose levels are {"stars":3,"attempts":1} and {"stars":2,"attempts":1}, followed by an empty
    // tileImpressions and "isPresented":false. No chapters at all still give {"chapters":[]},
    // which is a stored progress and not a missing one.
    std::string text = "{\"chapters\":[";
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        text += c > 0 ? "," : "";
        text += "{\"levels\":[";
        for (std::size_t l = 0; l < chapters[c].size(); ++l) {
            text += (l > 0 ? "," : "") + std::string("{\"stars\":") + std::to_string(chapters[c][l]) +
                    ",\"attempts\":1}";
        }
        // The size is tested first, so a list shorter than the chapters reads as false for the
        // rest, and the default empty list marks none as presented. Flags beyond the last chapter
        // are dropped.
        bool isPresented = c < presented.size() && presented[c];
        text +=
            std::string("],\"tileImpressions\":[],\"isPresented\":") + (isPresented ? "true" : "false") + "}";
    }
    return text + "]}";
}

// Ten levels with three stars each, 30 stars together: the tests' complete chapter.
std::vector<int> Full() {
    return std::vector<int>(10, 3);
}

// An empty progress stores no preference at all, which is how the tests get a first launch. This
// differs from Progress({}), which stores a session without chapters.
GameHarness::Settings WithProgress(const std::string& progress, bool development = false) {
    GameHarness::Settings settings;
    settings.development = development;
    if (!progress.empty()) {
        settings.preferences = {{"general_GameSession", progress}};
    }
    // A test that assigns its own configure replaces this one, and the ads-delay option is then
    // not set for it.
    settings.configure = [](Platform::Options& options) { options.extra["ads-delay"] = "0"; };
    return settings;
}

Sources::Behaviours::MenuChapterSelector& Selector(GameHarness& game, const std::string& chapter) {
    Platform::SceneObject* object = game.FindInView("ScreenMenu", "Chapters/Chapter_" + chapter);
    EXPECT_NE(object, nullptr) << chapter;
    return *object->GetComponent<Sources::Behaviours::MenuChapterSelector>();
}

// A missing object or component gives a marker text instead of a null access, so a failed
// comparison prints what was missing.
std::string Label(Platform::SceneObject* object) {
    auto* text = object != nullptr ? object->GetComponent<Platform::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no label>";
}

// The message on show in the view's toast, or empty.
std::string Toast(GameHarness& game, const std::string& view) {
    // An empty result means that the toast exists and shows nothing, while a missing toast gives
    // "<no toast>". Expecting "" therefore also checks that the view has a toast.
    Platform::SceneObject* object = game.FindInView(view, "Toast");
    auto* toast = object != nullptr ? object->GetComponent<Sources::UI::Toast>() : nullptr;
    return toast != nullptr ? std::string(toast->Shown()) : "<no toast>";
}

// The chapter screen's level selectors in the order of their levels.
std::vector<Sources::Behaviours::ChapterLevelSelector*> Levels(GameHarness& game) {
    // Stays empty while the screen or its Levels object cannot be found, so a test can poll this
    // function until the selectors appear.
    std::vector<Sources::Behaviours::ChapterLevelSelector*> shown;
    if (Platform::SceneObject* levels = game.FindInView("ScreenChapter", "Levels")) {
        levels->GetComponentsInChildren(shown, false);
    }
    // Sorted by the level's index and not by the order of the scene objects, so that
    // Levels(game)[3] is level 4 whatever the layout.
    std::sort(shown.begin(), shown.end(),
              [](auto* a, auto* b) { return a->GetLevel()->Index() < b->GetLevel()->Index(); });
    return shown;
}

// A file that cannot be opened gives an empty string, so the search for an event in it fails the
// test.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The directory is declared before the game here and in the other tests: locals are destroyed in
// reverse order, so the game is gone before its directory object.
TEST(MenuFlow, FirstLaunchShowsTheMenuStartsTheMusicAndTheBannerAndReportsTheLaunch) {
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), WithProgress("", false));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    EXPECT_TRUE(game.OpenDialogs().empty()) << "nothing to present on a first launch";
    EXPECT_TRUE(Sources::UI::Header::IsActive());

    auto music = Platform::Assets::Load<Tarvo::Implementation::Music>("Music/Default");
    ASSERT_TRUE(music && !music->melodies.empty());
    EXPECT_TRUE(Tarvo::Service<Tarvo::GameAudio>::Instance().IsPlaying(music->melodies.front()));

    // The banner need not be there when the menu appears, so the frames run on until the simulator
    // counts one.
    ASSERT_TRUE(
        game.RunUntil([] { return Platform::Sdk::MobileAdsSimulator::VisibleBannerCount() > 0; }, 300))
        << "the bottom banner is shown once an ad has loaded";

    std::string events = ReadFile(dir.Path() / "analytics.jsonl");
    EXPECT_NE(events.find("Launched"), std::string::npos) << events;
    EXPECT_FALSE(game.Console().Contains(Platform::LogLevel::Exception, ""));
}

// The blocked and prices lists are indexed by chapter, in the order of the names array in the
// test. A price is compared just for a blocked chapter, so the entries of open chapters stay empty
// as fillers.
struct PriceCase {
    std::vector<std::vector<int>> progress;
    std::vector<bool> blocked; // Animals, Fruits, Sea, Space, Sweets, and Toys coming soon
    std::vector<std::string> prices;
    std::string starLabel;
};

class MenuPrices : public testing::TestWithParam<PriceCase> {};

TEST_P(MenuPrices, ChaptersOpenByTheirPriceAndTheLabelCountsEveryStar) {
    const PriceCase& c = GetParam();
    TestSupport::TempDir dir;
    // The flags mark the later chapters as already presented, but Progress writes them only for
    // the chapters a case lists. With two chapters, Fruits is stored as presented and the flags
    // from Sea onwards are dropped.
    GameHarness game(dir.Path(), WithProgress(Progress(c.progress, {false, true, true, true, true})));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    const char* names[] = {"Animals", "Fruits", "Sea", "Space", "Sweets", "Toys"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        auto& selector = Selector(game, names[i]);
        EXPECT_EQ(selector.IsBlocked(), c.blocked[i]) << names[i];
        // The lock on show is checked apart from IsBlocked, so the rule and the picture cannot
        // drift apart unnoticed.
        EXPECT_EQ(selector.blockObject->ActiveSelf(), c.blocked[i]) << names[i];
        if (c.blocked[i]) {
            EXPECT_EQ(selector.stars->GetText(), c.prices[i]) << names[i];
        }
    }
    EXPECT_EQ(Label(game.FindInView("ScreenMenu", "Stars/Count")), c.starLabel);
}

// The price rises by 18 with each chapter: index 0 is free and index 5, Toys, costs 90. The totals
// are 30 + 15 = 45, 30 + 5 = 35 and 20 + 6 = 26. The last case stores a session with no chapters,
// so everything but the first chapter is blocked.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPrices,
    testing::Values(
        // 45 stars: prices 0, 18 and 36 reached, 54 not.
        PriceCase{{Full(), {3, 3, 3, 3, 3}},
                  {false, false, false, true, true, true},
                  {"", "", "", "54", "72", "90"},
                  "45"},
        // Chapter 1 complete and 5 stars in chapter 2.
        PriceCase{
            {Full(), {3, 2}}, {false, false, true, true, true, true}, {"", "", "36", "54", "72", "90"}, "35"},
        // Chapter 1 not complete: the stars of chapter 2 count all the same.
        PriceCase{{std::vector<int>(10, 2), {3, 3}},
                  {false, false, true, true, true, true},
                  {"", "", "36", "54", "72", "90"},
                  "26"},
        PriceCase{{}, {false, true, true, true, true, true}, {"", "18", "36", "54", "72", "90"}, "0"}));

// Follows one presentation through its life: shown for a complete chapter 1, recorded, not
// repeated on return to the menu, then cleared by the reset and shown again.
TEST(MenuFlow, ACompletedChapterPresentsTheNextOnceUntilProgressIsReset) {
    TestSupport::TempDir dir;
    // Chapter 1 holds 30 stars, enough for the 18 of Fruits, and no chapter is marked as
    // presented, so the window must open for Fruits. Development is switched on here, and this
    // test ends with the DebugPanel buttons.
    GameHarness game(dir.Path(), WithProgress(Progress({Full()}), true));
    ASSERT_TRUE(game.WaitForView("WindowRewardAndRate"));
    EXPECT_FALSE(Sources::UI::Header::IsActive()) << "dialogs hide the header";
    ASSERT_TRUE(game.Click("WindowRewardAndRate", "Panel/Close"));
    // The header is checked after the dialogs have gone, because an open dialog hides it.
    ASSERT_TRUE(game.RunUntil([&] { return game.OpenDialogs().empty(); }));
    EXPECT_TRUE(Sources::UI::Header::IsActive());
    EXPECT_TRUE(Sources::Core::Game::Chapters()[1]->IsPresented());

    // Into the chapter and back: the menu refreshes but does not present again.
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Fruits"));
    ASSERT_TRUE(game.WaitForView("ScreenChapter"));
    ASSERT_TRUE(game.Click("ScreenChapter", "Back"));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    // An absence can only be checked after some time: these frames give a wrongly repeated window
    // the chance to open.
    game.RunFrames(30);
    EXPECT_TRUE(game.OpenDialogs().empty());

    // The progress this test started from contains only "isPresented":false, so a true in the
    // stored text must have been written by the game itself.
    std::optional<std::string> stored = game.StoredPreference("general_GameSession");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"isPresented\":true"), std::string::npos) << *stored;

    // The debug reset clears the presentation; filling chapter 1 again presents chapter 2 again.
    ASSERT_TRUE(game.Click("ScreenMenu", "DebugPanel/ResetChapters"));
    EXPECT_FALSE(Sources::Core::Game::Chapters()[1]->IsPresented());
    ASSERT_TRUE(game.Click("ScreenMenu", "DebugPanel/FillChapter"));
    EXPECT_TRUE(game.WaitForView("WindowRewardAndRate"));
}

TEST(MenuFlow, TheComingSoonChapterIsNeverPresentedAndIgnoresTaps) {
    TestSupport::TempDir dir;
    // Every playable chapter complete and presented but the last: the last is presented, the coming-soon
    // chapter after it never is.
    GameHarness game(dir.Path(), WithProgress(Progress({Full(), Full(), Full(), Full(), Full()},
                                                       {false, true, true, true, false})));
    // Five full chapters make 150 stars. The window must be for Sweets, at index 4, which the flag
    // below confirms.
    ASSERT_TRUE(game.WaitForView("WindowRewardAndRate"));
    EXPECT_TRUE(Sources::Core::Game::Chapters()[4]->IsPresented());
    ASSERT_TRUE(game.Click("WindowRewardAndRate", "Panel/Close"));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));

    // Blocked and coming soon are separate states: the 150 stars lift the price lock from Toys,
    // yet the chapter still does not open.
    auto& toys = Selector(game, "Toys");
    EXPECT_FALSE(toys.IsBlocked()) << "its price of 90 is reached; the label shows "
                                   << Label(game.FindInView("ScreenMenu", "Stars/Count"));
    EXPECT_TRUE(toys.comingSoonObject->ActiveSelf());
    EXPECT_FALSE(Selector(game, "Sweets").comingSoonObject->ActiveSelf());
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Toys"));
    // Long enough for a screen change to show if the tap had started one, and short enough for the
    // toast to be still there.
    game.RunFrames(30);
    EXPECT_EQ(game.ActiveScreen(), "ScreenMenu");
    EXPECT_EQ(Toast(game, "ScreenMenu"), "Coming soon");
    // The chapters that can be played still can; back from one, the menu refreshes and presents nothing.
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Sweets"));
    ASSERT_TRUE(game.WaitForView("ScreenChapter"));
    ASSERT_TRUE(game.Click("ScreenChapter", "Back"));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    // The return to the menu is another occasion to present a chapter, and Toys, unblocked but not
    // presented, would be the next candidate.
    game.RunFrames(30);
    EXPECT_TRUE(game.OpenDialogs().empty());
    EXPECT_FALSE(Sources::Core::Game::Chapters()[5]->IsPresented());
}

TEST(MenuFlow, ABlockedChapterOrLevelSaysWhatOpensIt) {
    TestSupport::TempDir dir;
    // Five stars in the first chapter's first two levels.
    GameHarness game(dir.Path(), WithProgress(Progress({{3, 2}})));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Sea"));
    game.RunFrames(30);
    EXPECT_EQ(game.ActiveScreen(), "ScreenMenu");
    // Sea is at index 2, so its price is two chapters' worth of levelCount levels at three stars.
    // That is 36 in the MenuPrices cases, and the five stored stars leave 31 to go. Taking
    // levelCount from the configuration keeps the expected text right when it changes.
    const int price = 2 * Sources::Core::Game::Config().chapterSettings.levelCount * 3;
    EXPECT_EQ(Toast(game, "ScreenMenu"),
              "Opens at " + std::to_string(price) + " stars: " + std::to_string(price - 5) + " more to go");
    // 240 frames are four seconds at 60 frames a second. With the 30 frames before, the toast has
    // to be gone about 4.5 seconds after the tap.
    game.RunFrames(4 * 60);
    EXPECT_EQ(Toast(game, "ScreenMenu"), "") << "the message goes by itself";

    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Animals"));
    ASSERT_TRUE(game.WaitForView("ScreenChapter"));
    // The selectors may not exist yet when the screen is first found, and indexing an empty list
    // below would be invalid.
    ASSERT_TRUE(game.RunUntil([&] { return !Levels(game).empty(); }));
    // Index 3 is level 4. Levels 1 and 2 have stars, so level 3 is open but unfinished, and the
    // message must name level 3 as the one to finish.
    ASSERT_TRUE(game.Click(Levels(game)[3]->GetSceneObject()));
    game.RunFrames(30);
    EXPECT_EQ(game.ActiveScreen(), "ScreenChapter");
    EXPECT_EQ(Toast(game, "ScreenChapter"), "Finish level 3 to open this one");
}

TEST(ChapterFlow, LevelsOpenAfterALevelWithStarsAndTheLastShowsTheGiftBox) {
    TestSupport::TempDir dir;
    // Level 1 without stars, level 2 with two: levels 1, 2 and 3 can be played, level 4 cannot.
    GameHarness game(dir.Path(), WithProgress(Progress({{0, 2}})));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Animals"));
    ASSERT_TRUE(game.WaitForView("ScreenChapter"));
    // Waits for more than ten children, while the search below must collect exactly ten selectors:
    // the container holds at least one child that is not counted as a level.
    ASSERT_TRUE(game.RunUntil([&] {
        Platform::SceneObject* levels = game.FindInView("ScreenChapter", "Levels");
        return levels != nullptr && levels->ChildCount() > 10;
    }));
    std::vector<Sources::Behaviours::ChapterLevelSelector*> shown;
    game.FindInView("ScreenChapter", "Levels")->GetComponentsInChildren(shown, false);
    ASSERT_EQ(shown.size(), 10u);
    // The expected values below are indexed by level number, so the order must not depend on the
    // scene.
    std::sort(shown.begin(), shown.end(),
              [](auto* a, auto* b) { return a->GetLevel()->Index() < b->GetLevel()->Index(); });
    // Level 2 is open although level 1 has no stars, and level 3 is open because level 2 has some.
    // Level 3 has none, so the row of locks begins at level 4.
    const bool expected[] = {true, true, true, false, false, false, false, false, false, false};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->Available(), expected[i]) << "level " << i + 1;
        EXPECT_EQ(shown[i]->lockObject->ActiveSelf(), !expected[i]) << "level " << i + 1;
        EXPECT_EQ(shown[i]->number->GetText(), std::to_string(i + 1));
    }
    // The star objects count from 0: with two stars, index 1 is lit and index 2, the third star,
    // is not.
    EXPECT_TRUE(shown[1]->stars[1]->ActiveSelf());
    EXPECT_FALSE(shown[1]->stars[2]->ActiveSelf());
    const auto& animals = Sources::Core::Game::Chapters()[0]->Config();
    EXPECT_EQ(shown[9]->image->GetSprite(), animals.giftBoxIcon) << "the last level shows the gift box";
    EXPECT_EQ(shown[0]->image->GetSprite(), (*Sources::Core::Game::Data().Tiles)[0]);

    // A locked level ignores the tap; an available one starts.
    ASSERT_TRUE(game.Click(shown[3]->GetSceneObject()));
    game.RunFrames(20);
    EXPECT_EQ(game.ActiveScreen(), "ScreenChapter");
    // The selectors collected earlier are still used here, which works because the locked tap left
    // the chapter screen in place.
    ASSERT_TRUE(game.Click(shown[2]->GetSceneObject()));
    EXPECT_TRUE(game.RunUntil([&] { return game.ActiveScreen() == "ScreenGame"; }));
    EXPECT_EQ(Sources::Core::Game::Data().Level, shown[2]->GetLevel());
}

TEST(MenuFlow, ExitAsksFirstCancelStaysAcceptQuits) {
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), WithProgress(""));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Exit"));
    ASSERT_TRUE(game.WaitForView("WindowExitConfirm"));
    EXPECT_FALSE(Sources::UI::Header::IsActive());
    // Play is the cancelling button of this window, and Quit the accepting one.
    ASSERT_TRUE(game.Click("WindowExitConfirm", "Panel/Play"));
    ASSERT_TRUE(game.RunUntil([&] { return game.OpenDialogs().empty(); }));
    EXPECT_FALSE(game.App().IsQuitRequested());
    EXPECT_TRUE(Sources::UI::Header::IsActive());

    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Exit"));
    ASSERT_TRUE(game.WaitForView("WindowExitConfirm"));
    ASSERT_TRUE(game.Click("WindowExitConfirm", "Panel/Quit"));
    // The test looks at the request to quit, so the harness keeps running and can still be asked.
    EXPECT_TRUE(game.RunUntil([&] { return game.App().IsQuitRequested(); }, 30));
}

TEST(MenuFlow, SettingsPanelClosesByItselfOrByATapBesideItThatDoesNothingElse) {
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), WithProgress(""));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    // The same panel object is switched on and off, so this pointer serves for the whole test.
    Platform::SceneObject* panel = game.FindInView("ScreenMenu", "SettingsPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    ASSERT_TRUE(game.Click("ScreenMenu", "Settings"));
    EXPECT_TRUE(panel->ActiveSelf());
    // At 60 frames a second the panel is checked after 4 seconds, still open, and after 6 seconds,
    // closed. The two checks enclose the 5 second limit without depending on the exact frame.
    game.RunFrames(4 * 60);
    EXPECT_TRUE(panel->ActiveSelf());
    game.RunFrames(2 * 60);
    EXPECT_FALSE(panel->ActiveSelf()) << "closed 5 s after it opened";

    // A tap on the open chapter beside the panel only closes the panel.
    ASSERT_TRUE(game.Click("ScreenMenu", "Settings"));
    // The tap lands on a chapter that is open, so staying on the menu shows that the panel used up
    // the tap. The same tap repeated below must then enter the chapter.
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Animals"));
    game.RunFrames(30);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(game.ActiveScreen(), "ScreenMenu");
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Animals"));
    EXPECT_TRUE(game.WaitForView("ScreenChapter")) << "the next tap goes to the chapter";
}

TEST(MenuFlow, TheLanguagesAreListedByTheirNamesAndATapChoosesOne) {
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), WithProgress(""));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Settings"));
    // No language is stored at the start, so the test counts on the game coming up in English.
    EXPECT_EQ(Label(game.FindInView("ScreenMenu", "SettingsPanel/Language/Label")), "English");
    ASSERT_TRUE(game.Click("ScreenMenu", "SettingsPanel/Language"));
    ASSERT_TRUE(game.WaitForView("WindowLanguages"));

    Platform::SceneObject* choices = game.FindInView("WindowLanguages", "Panel/Choices");
    ASSERT_NE(choices, nullptr);
    std::vector<std::string> names;
    std::string marked;
    Platform::SceneObject* german = nullptr;
    for (std::size_t i = 0; i < choices->ChildCount(); ++i) {
        Platform::SceneObject* choice = choices->Child(i);
        if (!choice->ActiveSelf()) {
            continue; // the template the choices are copied from
        }
        names.push_back(Label(choice->Find("Label")));
        if (choice->Find("Current")->ActiveSelf()) {
            marked = names.back();
        }
        // Keeps the choice already found when later names do not match.
        german = names.back() == "Deutsch" ? choice : german;
    }
    // The vectors are compared whole, so the order of the languages counts as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Deutsch", "Français", "Español", "Italiano",
                                               "Português", "Русский", "Українська", "Polski", "Türkçe"}));
    EXPECT_EQ(marked, "English");
    ASSERT_NE(german, nullptr);
    ASSERT_TRUE(game.Click(*german));
    // The choice alone must lead back to the menu: no close button is tapped.
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    // The menu's labels have to change at once, without a restart. The preference holds the
    // English name "German", not the "Deutsch" shown in the list.
    EXPECT_EQ(Label(game.FindInView("ScreenMenu", "Chapters/Chapter_Animals/Name")), "Tiere");
    EXPECT_EQ(game.StoredPreference("application_localization_language"), "German");
}

TEST(MenuFlow, TheMusicSwitchMutesTheMusicAndIsStored) {
    TestSupport::TempDir dir;
    GameHarness game(dir.Path(), WithProgress(""));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Settings"));
    // Nothing is stored yet and the music starts switched on, so a single tap mutes it. The sound
    // channel must stay as it was.
    ASSERT_TRUE(game.Click("ScreenMenu", "SettingsPanel/Music/Switch"));
    auto& audio = Tarvo::Service<Tarvo::GameAudio>::Instance();
    EXPECT_TRUE(audio.IsMuted(Tarvo::AudioChannel::Music));
    EXPECT_FALSE(audio.IsMuted(Tarvo::AudioChannel::Sound));
    EXPECT_TRUE(game.FindInView("ScreenMenu", "SettingsPanel/Music/Switch/Off")->ActiveSelf());
    EXPECT_FALSE(game.FindInView("ScreenMenu", "SettingsPanel/Music/Switch/On")->ActiveSelf());
    // Read while the game is still running, so the option has to be saved by the switch itself and
    // not on leaving.
    std::optional<std::string> stored = game.StoredPreference("general_AudioOption");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("[false,true"), std::string::npos) << *stored;
}

TEST(MenuFlow, ShotsPictureEachScreenAndWindowAsItOpens) {
    TestSupport::TempDir dir;
    std::filesystem::path shots = dir.Path() / "shots";
    GameHarness::Settings settings = WithProgress(Progress({Full()}));
    // This replaces the configure from WithProgress, so ads-delay is not set in this run. The
    // lambda holds shots by reference, so shots is declared before the game that uses the
    // settings.
    settings.configure = [&](Platform::Options& options) { options.extra["shots"] = shots.string(); };
    GameHarness game(dir.Path(), settings);
    ASSERT_TRUE(game.WaitForView("WindowRewardAndRate"));
    // Leaves the window open for two frames, so that its picture can be taken before the click
    // closes it.
    game.RunFrames(2);
    ASSERT_TRUE(game.Click("WindowRewardAndRate", "Panel/Close"));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Exit"));
    ASSERT_TRUE(game.WaitForView("WindowExitConfirm"));
    game.RunFrames(2);
    ASSERT_TRUE(game.Click("WindowExitConfirm", "Panel/Play"));
    ASSERT_TRUE(game.WaitForView("ScreenMenu"));
    ASSERT_TRUE(game.Click("ScreenMenu", "Chapters/Chapter_Fruits"));
    ASSERT_TRUE(game.WaitForView("ScreenChapter"));
    game.RunFrames(10);

    std::vector<std::string> names;
    // The iterator throws if the folder does not exist, so a run that made no pictures at all
    // fails here. The size limit catches empty files.
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        names.push_back(entry.path().filename().string());
        EXPECT_GT(std::filesystem::file_size(entry.path()), 10000u) << entry.path();
    }
    std::sort(names.begin(), names.end());
    // Looks for the view's name anywhere in the file name, so prefixes, numbers and endings are
    // free to change.
    auto has = [&](const std::string& view) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.find(view) != std::string::npos; });
    };
    EXPECT_TRUE(has("ScreenMenu"));
    EXPECT_TRUE(has("WindowRewardAndRate"));
    EXPECT_TRUE(has("WindowExitConfirm"));
    EXPECT_TRUE(has("ScreenChapter"));
    // With TARVO_KEEP_SHOTS set to an existing folder, the pictures are copied there for viewing.
    // Overwriting lets repeated runs use the same folder, as copy_file would otherwise throw on a
    // file that is already there.
    if (const char* keep = std::getenv("TARVO_KEEP_SHOTS")) {
        for (const auto& name : names) {
            std::filesystem::copy_file(shots / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

TEST(MenuPolicy, OnlyAPlainHostMakesThePolicyAddress) {
    using Sources::UI::ScreenMenu;
    // A host may carry a port, which is kept in the address. The result is optional, so an
    // unexpected refusal fails the comparison too.
    EXPECT_EQ(ScreenMenu::PolicyUrl("tarvo.example"), "https://tarvo.example/policy.html");
    EXPECT_EQ(ScreenMenu::PolicyUrl("tarvo.example:8443"), "https://tarvo.example:8443/policy.html");
    // Each entry breaks the form in its own way: nothing at all, a path with a query, a user name,
    // a scheme, a leading dot, a space, a colon without a port, a port with a letter, and a script
    // instead of a host. A refusal is an empty optional, not an empty text.
    for (const char* bad : {"", "evil.example/x?", "user@evil.example", "http://evil.example", ".example",
                            "a b.example", "host:", "host:99999x", "javascript:alert(1)"}) {
        EXPECT_FALSE(ScreenMenu::PolicyUrl(bad).has_value()) << bad;
    }
}

} // namespace
