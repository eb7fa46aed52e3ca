// The progression model over the real "GameConfig": how stored progress of any earlier shape is joined
// with the configuration, the star totals, navigation and the unlocking rules.

#include "framework/core/Loop.h"
#include "framework/core/Session.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Model/ContentError.h"
#include "game/Model/Game.h"
#include "game/Model/TileSet.h"
#include "platform/ParticleSystem.h"
#include "platform/Preferences.h"
#include "platform/Statics.h"
#include "tests/game/GameFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

using Sources::Chapter;
using Sources::ChapterHelpers;
using Sources::Level;
using Sources::Core::ChapterSession;
using Sources::Core::Game;
using Sources::Core::GameSession;
using Sources::Core::LevelSession;

namespace {

// Runs the progression model over the real configuration and checks it against the stored session
// record. Most tests edit that record first, then call Game::Initialize, which joins it with the
// configuration and rebuilds the chapters; changes made through chapters and levels afterwards
// show up in the same record. The store tests at the end instead boot whole applications on a
// temporary directory, so progress has to pass through the preferences file. Expected sizes are
// mostly taken from the configuration, which leaves room for the content to grow.
class ProgressionTest : public GameTests::GameFixture {
protected:
    // A reference to the live record: what a test writes here is what the next Game::Initialize
    // reads.
    static GameSession& Stored() { return Tarvo::Session<GameSession>::Get(); }
    // Gives each level one attempt and leaves the picture impressions empty, so the model has to
    // fill them in.
    static ChapterSession ChapterWithStars(std::vector<int> stars) {
        ChapterSession chapter;
        for (int s : stars) {
            chapter.levels.push_back(LevelSession{s, 1});
        }
        return chapter;
    }
    static void CompleteChapter(Chapter& chapter) {
        for (const auto& level : chapter.Levels()) {
            level->SetStars(3);
        }
    }
    static std::size_t ConfiguredChapters() { return Game::Config().chapters.size(); }
    static std::size_t ConfiguredLevels(std::size_t chapter) {
        return Game::Config().chapters.at(chapter).levels.size();
    }
};

TEST_F(ProgressionTest, FirstLaunchCreatesEveryRecordAndOpensOnlyTheFirstChapterAndLevel) {
    Game::Initialize();
    const auto& chapters = Game::Chapters();
    ASSERT_EQ(chapters.size(), ConfiguredChapters());
    ASSERT_EQ(Stored().chapters.size(), ConfiguredChapters());
    int levelCount = Game::Config().chapterSettings.levelCount;
    int total = ChapterHelpers::CalculateTotalStars(chapters);
    EXPECT_EQ(total, 0);
    for (const auto& chapter : chapters) {
        SCOPED_TRACE(chapter->Config().name);
        // The addresses must match: a chapter works on the stored record itself, so a change to it
        // needs no copying back before a save.
        EXPECT_EQ(&chapter->Session(), &Stored().chapters[static_cast<std::size_t>(chapter->Index())]);
        const std::size_t levels = ConfiguredLevels(static_cast<std::size_t>(chapter->Index()));
        ASSERT_EQ(chapter->Levels().size(), levels);
        EXPECT_EQ(chapter->Session().levels.size(), levels);
        EXPECT_EQ(chapter->Session().tileImpressions, std::vector<int>(15, 0));
        EXPECT_FALSE(chapter->IsPresented());
        // With no stars yet, only a price of 0 can be met, and that is the first chapter's.
        EXPECT_EQ(total >= ChapterHelpers::Price(chapter->Index(), levelCount), chapter->Index() == 0);
        for (const auto& level : chapter->Levels()) {
            EXPECT_EQ(level->Stars(), 0);
            EXPECT_EQ(level->IsAvailable(), level->Index() == 0);
        }
    }
    EXPECT_EQ(ChapterHelpers::FindActive(chapters), chapters[0].get());
}

TEST_F(ProgressionTest, StoredProgressOfAnotherShapeKeepsEverythingThatStillHasAPlace) {
    struct Case {
        const char* name;
        std::size_t storedChapters;
        std::size_t storedLevels;
        std::size_t storedImpressions;
    };
    const Case cases[] = {
        {"fewer chapters, fewer levels, short impressions", 2, 3, 4},
        {"more chapters, more levels, long impressions", 7, 12, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession& stored = Stored();
        // Both cases share one session, so the record left by the first must go before the second
        // is built.
        stored.chapters.clear();
        for (std::size_t i = 0; i < c.storedChapters; ++i) {
            ChapterSession chapter;
            for (std::size_t l = 0; l < c.storedLevels; ++l) {
                // The stars shift by one from chapter to chapter, 0 1 2 3 in the first and 1 2 3 0
                // in the second, so a record joined to the wrong chapter or level shows up. The
                // attempts equal the level's index.
                chapter.levels.push_back(LevelSession{static_cast<int>((l + i) % 4), static_cast<int>(l)});
            }
            for (std::size_t t = 0; t < c.storedImpressions; ++t) {
                // Counting from 1 keeps a stored impression apart from the 0 that fills a missing
                // one.
                chapter.tileImpressions.push_back(static_cast<int>(t + 1));
            }
            chapter.isPresented = true;
            stored.chapters.push_back(chapter);
        }
        Game::Initialize();

        // The record itself is brought to the configured number of chapters, whether it held fewer
        // or more.
        ASSERT_EQ(stored.chapters.size(), ConfiguredChapters());
        for (std::size_t i = 0; i < ConfiguredChapters(); ++i) {
            const Chapter& chapter = *Game::Chapters()[i];
            bool kept = i < c.storedChapters;
            EXPECT_EQ(chapter.IsPresented(), kept);
            ASSERT_EQ(chapter.Levels().size(), ConfiguredLevels(i));
            int expectedTotal = 0;
            for (std::size_t l = 0; l < ConfiguredLevels(i); ++l) {
                // A level keeps its values only if both its chapter and its own place were stored;
                // the others start at zero.
                bool levelKept = kept && l < c.storedLevels;
                int stars = levelKept ? static_cast<int>((l + i) % 4) : 0;
                expectedTotal += stars;
                EXPECT_EQ(chapter.Levels()[l]->Stars(), stars) << "chapter " << i << " level " << l;
                EXPECT_EQ(chapter.Levels()[l]->Attempts(), levelKept ? static_cast<int>(l) : 0);
            }
            EXPECT_EQ(chapter.TotalStars(), expectedTotal);
            ASSERT_EQ(chapter.Session().tileImpressions.size(), 15u);
            for (std::size_t t = 0; t < 15; ++t) {
                // With four stored impressions, pictures 4 to 14 start at 0; with twenty, the
                // first fifteen stay and the rest are dropped.
                int expected = kept && t < c.storedImpressions ? static_cast<int>(t + 1) : 0;
                EXPECT_EQ(chapter.Session().tileImpressions[t], expected);
            }
        }
    }
}

TEST_F(ProgressionTest, StarChangesMoveTheChapterTotalAtOnce) {
    Stored().chapters = {ChapterWithStars({1, 2})};
    Game::Initialize();
    Chapter& chapter = *Game::Chapters()[0];
    Level& first = *chapter.Levels()[0];
    EXPECT_EQ(chapter.TotalStars(), 3);

    // The total moves by the difference: 3 - 1 + 3 is 5, and the drop to 0 below leaves the 2
    // stars of the other level.
    first.SetStars(3);
    EXPECT_EQ(chapter.TotalStars(), 5);
    first.SetStars(0);
    EXPECT_EQ(chapter.TotalStars(), 2);
    EXPECT_EQ(Stored().chapters[0].levels[0].stars, 0);

    // Setting the same value still tells the listeners.
    int raised = 0;
    // The handler gets the old and the new count, both 0 here as the level already has no stars.
    // It is added after the earlier changes, so it counts just the call that follows.
    auto counter = [&](int last, int next) {
        EXPECT_EQ(last, 0);
        EXPECT_EQ(next, 0);
        ++raised;
    };
    first.EventStarCountChanged().Add(Level::EventStarCountChangedHandler(&first, counter));
    first.SetStars(0);
    EXPECT_EQ(raised, 1);
    // A repeated value raises the event but must not shift the total.
    EXPECT_EQ(chapter.TotalStars(), 2);
    EXPECT_EQ(ChapterHelpers::CalculateTotalStars(Game::Chapters()), 2);
}

TEST_F(ProgressionTest, CompletionAndTheActiveChapter) {
    Game::Initialize();
    const auto& chapters = Game::Chapters();
    CompleteChapter(*chapters[0]);
    EXPECT_TRUE(chapters[0]->IsCompleted());
    EXPECT_EQ(ChapterHelpers::FindActive(chapters), chapters[1].get());
    // Completion asks for all three stars on each level, so taking one star away makes this
    // chapter unfinished and active again, ahead of the second.
    chapters[0]->Levels()[4]->SetStars(2);
    EXPECT_FALSE(chapters[0]->IsCompleted());
    EXPECT_EQ(ChapterHelpers::FindActive(chapters), chapters[0].get());

    int levels = 0;
    for (const auto& chapter : chapters) {
        CompleteChapter(*chapter);
        levels += static_cast<int>(chapter->Levels().size());
    }
    // With no unfinished chapter left the search falls back to the first one instead of returning
    // null.
    EXPECT_EQ(ChapterHelpers::FindActive(chapters), chapters[0].get());
    EXPECT_EQ(ChapterHelpers::CalculateTotalStars(chapters), levels * 3);
}

TEST_F(ProgressionTest, NamesNavigationAndNextLevelToPlay) {
    Game::Initialize();
    const auto& chapters = Game::Chapters();
    // Names count from 1 while the lists count from 0, so chapter index 1 and level index 2 give
    // "Level_2_3".
    EXPECT_EQ(chapters[1]->Levels()[2]->ToString(), "Level_2_3");
    EXPECT_EQ(chapters[0]->Levels()[0]->ToString(), "Level_1_1");
    EXPECT_EQ(chapters[0]->Levels()[0]->Order(), 1);

    EXPECT_EQ(chapters[0]->Levels()[0]->Next(), chapters[0]->Levels()[1].get());
    // The chain of levels ends with its chapter; moving on to another chapter goes through
    // Chapter::Next.
    EXPECT_EQ(chapters[0]->Levels().back()->Next(), nullptr);
    EXPECT_EQ(chapters[0]->Next(), chapters[1].get());
    EXPECT_EQ(chapters.back()->Next(), nullptr);

    Level* next = nullptr;
    ASSERT_TRUE(chapters[0]->FindNextLevel(next));
    EXPECT_EQ(next, chapters[0]->Levels()[0].get());
    chapters[0]->Levels()[0]->SetStars(1);
    chapters[0]->Levels()[2]->SetStars(1);
    ASSERT_TRUE(chapters[0]->FindNextLevel(next));
    // The search returns the first level without stars, index 1, and does not jump past the gap to
    // index 3.
    EXPECT_EQ(next, chapters[0]->Levels()[1].get());
    // A level after one with stars is open even when the one before that has none.
    EXPECT_TRUE(chapters[0]->Levels()[3]->IsAvailable());
    EXPECT_TRUE(chapters[0]->Levels()[1]->IsAvailable());
    // Index 4 has no stars, so the level after it stays shut.
    EXPECT_FALSE(chapters[0]->Levels()[5]->IsAvailable());
    CompleteChapter(*chapters[0]);
    // On failure the output pointer is set to null, so the level found earlier does not linger in
    // it.
    EXPECT_FALSE(chapters[0]->FindNextLevel(next));
    EXPECT_EQ(next, nullptr);
}

TEST(ChapterPriceTest, ThreeStarsPerLevelSlotOfEveryChapterBefore) {
    struct Case {
        int chapter;
        int levelCount;
        int price;
    };
    for (const Case& c : {Case{0, 10, 0}, Case{1, 10, 30}, Case{2, 10, 60}, Case{0, 6, 0}, Case{3, 6, 54}}) {
        // The price is three stars times the level slots times the chapter's index: chapter 3 with
        // six slots costs 3 * 6 * 3 = 54, and chapter 0 is free.
        EXPECT_EQ(ChapterHelpers::Price(c.chapter, c.levelCount), c.price)
            << c.chapter << " " << c.levelCount;
    }
}

TEST_F(ProgressionTest, EveryChapterCostsFewerStarsThanTheLevelsBeforeItHold) {
    Game::Initialize();
    const int levelCount = Game::Config().chapterSettings.levelCount;
    int before = 0;
    // Starts below zero so that the first chapter's price of 0 passes the strict comparison.
    int lastPrice = -1;
    for (const auto& chapter : Game::Chapters()) {
        const int price = ChapterHelpers::Price(chapter->Index(), levelCount);
        EXPECT_GT(price, lastPrice);
        // The first chapter is left out, as nothing comes before it and 0 is not less than 0.
        if (chapter->Index() > 0) {
            // A player who misses stars on some levels still opens the chapter.
            EXPECT_LT(price, 3 * before) << chapter->Config().name;
        }
        // Added after the comparison, so the sum covers the earlier chapters alone. It counts real
        // levels, while the price is worked out from the configured slots per chapter.
        before += static_cast<int>(chapter->Levels().size());
        lastPrice = price;
    }
}

TEST_F(ProgressionTest, ImpressionsCountPerPictureAndRefuseForeignIndexes) {
    Game::Initialize();
    Chapter& chapter = *Game::Chapters()[2];
    chapter.AddImpression(0);
    chapter.AddImpression(14);
    chapter.AddImpression(14);
    EXPECT_EQ(Stored().chapters[2].tileImpressions[0], 1);
    EXPECT_EQ(Stored().chapters[2].tileImpressions[14], 2);
    // Set by hand to the largest int, where one more step would be signed overflow.
    Stored().chapters[2].tileImpressions[1] = INT_MAX;
    chapter.AddImpression(1);
    EXPECT_EQ(Stored().chapters[2].tileImpressions[1], INT_MAX) << "a count at the limit stays there";
    // The valid indexes are 0 to 14; the first value beyond each end must throw instead of writing
    // outside the list.
    EXPECT_THROW(chapter.AddImpression(15), std::out_of_range);
    EXPECT_THROW(chapter.AddImpression(-1), std::out_of_range);
}

// Stored values outside their meaning (a save edited by hand or damaged) are brought into range with a
// warning each: no total overflows, and no negative count locks the first chapter.
TEST_F(ProgressionTest, StoredValuesOutOfRangeAreBroughtIntoRangeWithAWarning) {
    struct Case {
        int stars;
        int attempts;
        int impressions;
        int fittedStars;
        int fittedAttempts;
        int fittedImpressions;
        std::vector<std::string> warnings; // among them
        std::size_t lines;                 // warnings in all: every level of the chapter has those stars
    };
    // The line counts follow from the ten levels that share the bad stars: ten warnings in the
    // second and fourth cases, and twelve in the third, where one attempt count and one impression
    // count are negative as well. Attempts and impressions have no upper limit, so the largest int
    // passes without a warning.
    const Case cases[] = {
        {3, 4, 5, 3, 4, 5, {}, 0},
        {7, 0, 0, 3, 0, 0, {"Level_1_1: the stored stars (7) are outside 0..3; using 3"}, 10},
        {-2,
         -1,
         -5,
         0,
         0,
         0,
         {"Level_1_1: the stored stars (-2) are outside 0..3; using 0",
          "Level_1_1: the stored attempts (-1) are negative; using 0",
          "Animals: the stored impressions of picture 0 (-5) are negative; using 0"},
         12},
        {INT_MAX,
         INT_MAX,
         INT_MAX,
         3,
         INT_MAX,
         INT_MAX,
         {"Level_1_1: the stored stars (2147483647) are outside 0..3; using 3"},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // The warnings are counted below, so those of the previous case must be gone.
        console.Clear();
        GameSession& stored = Stored();
        // Keeps one chapter in the record; the others are created afresh with zeros and add no
        // warnings of their own.
        stored.chapters.assign(1, ChapterWithStars(std::vector<int>(10, c.stars)));
        stored.chapters[0].levels[0].attempts = c.attempts;
        stored.chapters[0].tileImpressions.assign(15, 0);
        stored.chapters[0].tileImpressions[0] = c.impressions;
        Game::Initialize();
        const Chapter& first = *Game::Chapters()[0];
        const LevelSession& level = first.Session().levels[0];
        EXPECT_EQ(level.stars, c.fittedStars);
        EXPECT_EQ(level.attempts, c.fittedAttempts);
        EXPECT_EQ(first.Session().tileImpressions[0], c.fittedImpressions);
        // The sum is taken from the fitted values: ten levels at 3 give 30, where ten times the
        // stored largest int would overflow.
        EXPECT_EQ(first.TotalStars(), 10 * c.fittedStars);
        EXPECT_EQ(ChapterHelpers::CalculateTotalStars(Game::Chapters()), 10 * c.fittedStars);
        EXPECT_TRUE(first.Levels()[0]->IsAvailable()) << "the first level can always be played";
        for (const std::string& warning : c.warnings) {
            EXPECT_TRUE(console.Contains(Platform::LogLevel::Warning, "Chapter|" + warning)) << warning;
        }
        // The exact count also catches warnings that the case does not list.
        EXPECT_EQ(console.Count("Chapter|"), c.lines);
    }
}

TEST_F(ProgressionTest, TheConfiguredContentIsPlayable) {
    Game::Initialize();
    ASSERT_NE(Game::Config().grayscaleMaterial, nullptr);
    EXPECT_EQ(Game::Config().grayscaleMaterial->Variant(), Platform::TextureVariant::Grayscale);
    auto& sfx = Game::Config().sfx;
    // Pointers to the fields are listed so that a missing sound fails at its own check before its
    // clip is asked for.
    for (const auto* sound :
         {&sfx.victory, &sfx.defeat, &sfx.swap, &sfx.found, &sfx.miss, &sfx.fireflyLaunch,
          &sfx.fireflyCollect, &sfx.explosion, &sfx.starCollect, &sfx.levelStart, &sfx.timerTick}) {
        ASSERT_NE(*sound, nullptr);
        EXPECT_NE((*sound)->GetClip(), nullptr) << (*sound)->Path();
    }
    // The effect pools clone their authored templates; a burst goes back to its pool's care by ending.
    auto& vfx = Game::Config().vfx;
    Platform::ParticleSystem* burst = vfx.Explosion().Pull();
    Platform::ParticleSystem* firefly = vfx.Firefly().Pull();
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(firefly, nullptr);
    EXPECT_NE(burst->sprite, nullptr);
    EXPECT_NE(firefly->sprite, nullptr);
    EXPECT_TRUE(burst->GetSceneObject().ActiveInHierarchy());
    // Within these 90 frames the burst plays out and is switched off without any call from here,
    // whereas the firefly goes on playing until its pool releases it.
    app.RunFrames(90);
    EXPECT_FALSE(burst->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(firefly->IsPlaying());
    vfx.Firefly().ReleaseAll();
    EXPECT_FALSE(firefly->GetSceneObject().ActiveSelf());
    const auto& chapters = Game::Chapters();
    ASSERT_EQ(chapters.size(), ConfiguredChapters());
    // Over the whole game, a board of more tiles always gets more steps.
    std::map<int, int> stepsByTiles;
    int lastFirstBoard = 0;
    for (const auto& chapter : chapters) {
        SCOPED_TRACE(chapter->Config().name);
        bool presentation =
            HasFlag(chapter->Config().available, Sources::Core::AvailableContent::Presentation);
        // The flag marks the last chapter and no other, and the next check ties it to having no
        // levels.
        EXPECT_EQ(presentation, chapter.get() == chapters.back().get());
        // Coming soon means no levels yet: such a chapter is never presented as opened nor entered.
        EXPECT_EQ(presentation, chapter->Levels().empty());
        auto tiles = chapter->LoadTiles();
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->Count(), Sources::Scriptables::TileSet::MAX_TILE_COUNT);
        for (const auto& image : *tiles) {
            EXPECT_NE(image, nullptr);
        }
        EXPECT_NE(chapter->Config().preview, nullptr);
        EXPECT_NE(chapter->Config().giftBoxIcon, nullptr);
        // Reset for each chapter, because boards must grow within a chapter while the next one may
        // begin smaller than this one ended.
        int lastTiles = 0;
        for (const auto& level : chapter->Levels()) {
            SCOPED_TRACE(level->ToString());
            ASSERT_NE(level->Preset(), nullptr);
            int count = level->TileCount();
            EXPECT_EQ(count % 2, 0);
            EXPECT_GT(count, lastTiles);
            // Each pair needs a picture of its own, so a board can hold at most twice as many
            // tiles as the set has pictures.
            EXPECT_LE(count / 2, tiles->Count());
            // Both screen shapes must place every tile; a shorter list would leave some without a
            // position.
            EXPECT_EQ(level->Preset()->phonePositions.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(level->Preset()->tabletPositions.size(), static_cast<std::size_t>(count));
            EXPECT_GT(level->StepsCount(), count);
            EXPECT_EQ(level->StepsCount() % 2, 0);
            // emplace does not replace an entry, so for a board size met before, the step count
            // found is the one from its first level, and this level has to agree with it.
            auto [known, added] = stepsByTiles.emplace(count, level->StepsCount());
            EXPECT_EQ(known->second, level->StepsCount()) << "one step count per board size";
            lastTiles = count;
        }
        if (!chapter->Levels().empty()) {
            // Each chapter starts one board larger than the one before it.
            EXPECT_GT(chapter->Levels().front()->TileCount(), lastFirstBoard);
            lastFirstBoard = chapter->Levels().front()->TileCount();
        }
    }
    EXPECT_EQ(chapters.front()->Levels().front()->TileCount(), 4);
    // The map is ordered by tile count, so its last key is the largest board: 15 pictures twice is
    // 30 tiles.
    EXPECT_EQ(stepsByTiles.rbegin()->first, 30) << "the largest board holds every picture twice";
    int lastSteps = 0;
    // Goes from the smallest board to the largest, so each step count must exceed the one before.
    for (const auto& [tiles, steps] : stepsByTiles) {
        EXPECT_GT(steps, lastSteps) << tiles << " tiles";
        lastSteps = steps;
    }
    // Comes last so that it covers what was logged by all the loading above.
    for (const auto& line : console.Lines()) {
        EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
    }
}

TEST(ProgressionStoreTest, ProgressIsStoredAtSuspendAndRestoredByTheNextRun) {
    GameTests::RegisterTypes();
    TestSupport::TempDir dir;
    // The hooks have to be in place before Boot runs the stages. The session provider is
    // registered in an earlier stage than Game::Initialize, which reads the stored progress
    // through it, and the loop starts once the scene has loaded.
    auto boot = [](Platform::Application& app) {
        app.AddStartupHook(Platform::StartupStage::SubsystemRegistration,
                           "SessionProviderAsPreferences.Registration",
                           &Tarvo::Implementation::SessionProviderAsPreferences::Registration);
        app.AddStartupHook(Platform::StartupStage::BeforeSceneLoad, "Game.Initialize", &Game::Initialize);
        app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize",
                           &Tarvo::Loop::Initialize);
        app.Boot("Main");
        app.RunFrames(2);
    };
    {
        Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
        boot(app);
        Game::Chapters()[0]->Levels()[0]->SetStars(3);
        Game::Chapters()[0]->AddImpression(2);
        Game::Chapters()[1]->SetIsPresented(true);
        // The pause is what gets the progress stored; a frame is run before the preferences are
        // read back.
        app.NotifyPause(true);
        app.RunFrame(1.0 / 60);
        std::string stored = Platform::Preferences::GetString("general_GameSession");
        // The expected text is built from the configured number of levels: three stars on the
        // first, then the empty record for each of the rest.
        std::string level = R"({"stars":0,"attempts":0})";
        std::string levels = "[" + std::string(R"({"stars":3,"attempts":0})");
        for (std::size_t i = 1; i < Game::Chapters()[0]->Levels().size(); ++i) {
            levels += "," + level;
        }
        levels += "]";
        // Only the beginning is compared, up to the end of the first chapter, as the later
        // chapters follow it. The impression added to picture 2 is the third number in the list.
        EXPECT_TRUE(
            stored.starts_with(R"({"chapters":[{"levels":)" + levels +
                               R"(,"tileImpressions":[0,0,1,0,0,0,0,0,0,0,0,0,0,0,0],"isPresented":false},)"))
            << stored;
        EXPECT_NE(stored.find(R"("isPresented":true)"), std::string::npos);
        app.Shutdown();
    }
    // Clears the state held in the process, so the second run can know the progress only from the
    // files in the shared directory. The types are registered again before the next application is
    // made.
    Platform::Statics::ResetAll();
    GameTests::RegisterTypes();
    {
        Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
        boot(app);
        ASSERT_EQ(Game::Chapters().size(), Game::Config().chapters.size());
        EXPECT_EQ(Game::Chapters()[0]->Levels()[0]->Stars(), 3);
        EXPECT_EQ(Game::Chapters()[0]->TotalStars(), 3);
        EXPECT_EQ(Game::Chapters()[0]->Session().tileImpressions[2], 1);
        EXPECT_TRUE(Game::Chapters()[1]->IsPresented());
        app.Shutdown();
    }
}

// A preferences file written by the game when a chapter had ten levels and cost 30 stars more than the one
// before it: chapters 1 and 2 complete (60 stars, chapters 2 and 3 presented), chapter 3 under way.
TEST(ProgressionStoreTest, ProgressSavedByTheTenLevelContentKeepsItsStarsAndOpenedChapters) {
    GameTests::RegisterTypes();
    TestSupport::TempDir dir;
    const std::filesystem::path fixture = TestSupport::FixturesDir() / "saves" / "TenLevelsAChapter.json";
    // Has to be there before the application is created on this directory, under the name the
    // preferences are read from.
    std::filesystem::copy_file(fixture, dir.Path() / "preferences.json");
    std::ifstream file(fixture);
    // Parsed twice because the preferences file holds the record as a string that is itself JSON.
    const nlohmann::json before =
        nlohmann::json::parse(nlohmann::json::parse(file).at("general_GameSession").get<std::string>());
    const nlohmann::json& storedChapters = before.at("chapters");
    int storedTotal = 0;
    for (const auto& chapter : storedChapters) {
        for (const auto& level : chapter.at("levels")) {
            storedTotal += level.at("stars").get<int>();
        }
    }
    // Confirms the fixture before anything is built on it: 60 stars from the two complete chapters
    // and 13 from the third.
    ASSERT_EQ(storedTotal, 73);

    Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
    app.AddStartupHook(Platform::StartupStage::SubsystemRegistration,
                       "SessionProviderAsPreferences.Registration",
                       &Tarvo::Implementation::SessionProviderAsPreferences::Registration);
    app.AddStartupHook(Platform::StartupStage::BeforeSceneLoad, "Game.Initialize", &Game::Initialize);
    app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.Boot("Main");
    app.RunFrames(2);

    const auto& chapters = Game::Chapters();
    // The content may have grown since but not shrunk, or the loops below would read past the
    // chapters or lose stars.
    ASSERT_GE(chapters.size(), storedChapters.size());
    const int total = ChapterHelpers::CalculateTotalStars(chapters);
    EXPECT_EQ(total, storedTotal) << "every stored star still has a level";
    const int levelCount = Game::Config().chapterSettings.levelCount;
    for (std::size_t i = 0; i < storedChapters.size(); ++i) {
        SCOPED_TRACE("chapter " + std::to_string(i + 1));
        const Chapter& chapter = *chapters[i];
        const nlohmann::json& stored = storedChapters[i];
        const nlohmann::json& levels = stored.at("levels");
        ASSERT_GE(chapter.Levels().size(), levels.size());
        for (std::size_t l = 0; l < levels.size(); ++l) {
            EXPECT_EQ(chapter.Levels()[l]->Stars(), levels[l].at("stars").get<int>()) << "level " << l + 1;
        }
        EXPECT_EQ(chapter.Session().tileImpressions, stored.at("tileImpressions").get<std::vector<int>>());
        EXPECT_EQ(chapter.IsPresented(), stored.at("isPresented").get<bool>());
        // Open then (three stars for each of the ten levels of every chapter before it), open now.
        if (storedTotal >= static_cast<int>(i) * 10 * 3) {
            // The third chapter cost 60 then, which 73 stars meet, so today's price must be met as
            // well. The fourth would have cost 90 and is not held to this.
            EXPECT_GE(total, ChapterHelpers::Price(static_cast<int>(i), levelCount));
        }
    }

    // Saved again, the record keeps every stored chapter as it was; chapters added since start empty.
    app.NotifyPause(true);
    app.RunFrame(1.0 / 60);
    // A single parse is enough here, as GetString already returns the inner text.
    const nlohmann::json after =
        nlohmann::json::parse(Platform::Preferences::GetString("general_GameSession"));
    ASSERT_EQ(after.at("chapters").size(), chapters.size());
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        if (i < storedChapters.size()) {
            // Compared as JSON values, so the order in which members were written does not matter.
            EXPECT_EQ(after["chapters"][i], storedChapters[i]) << "chapter " << i + 1;
        } else {
            EXPECT_FALSE(after["chapters"][i].at("isPresented").get<bool>());
        }
    }
    app.Shutdown();
}

TEST(ProgressionConfigTest, AMissingConfigurationIsAClearError) {
    GameTests::RegisterTypes();
    TestSupport::ConsoleCapture console;
    TestSupport::TempDir dir;
    Platform::Options options = TestSupport::HeadlessOptions(dir.Path());
    // Points the assets at the empty temporary directory, so that the configuration cannot be
    // found.
    options.assetsDir = dir.Path().string();
    Platform::Application app(options);
    // This test does not boot the application, so no start-up hook registers the session provider;
    // it is done by hand.
    Tarvo::Implementation::SessionProviderAsPreferences::Registration();
    try {
        Game::Initialize();
        // Reached only when nothing is thrown. An exception of another type is not caught here and
        // fails the test through the framework.
        FAIL() << "Initialize went on without a configuration";
    } catch (const Sources::Core::ContentError& e) {
        // The message must name both the asset and the directory searched, so that whoever reads
        // it knows which file is expected where.
        EXPECT_EQ(std::string(e.what()), "the game configuration 'GameConfig' is missing (there is no "
                                         "GameConfig.json in " +
                                             dir.Path().string() + ")");
    }
}

} // namespace
