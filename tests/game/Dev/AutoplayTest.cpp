// The built-in player: in the harness through the real input path, and the executable run twice on one data
// folder.

#include "tests/game/LevelPlay.h"

#include "game/Dev/Autoplay.h"
#include "game/Model/AvailableContent.h"
#include "game/Model/ChapterHelpers.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenVictory.h"
#include "platform/Options.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace LevelPlay {
namespace {

using Sources::ChapterHelpers;
using Sources::Level;
using Sources::Dev::Autoplay;

// The bot has nothing to play in a chapter without levels or in one marked as a presentation, so
// the test that fills in stars passes over both.
bool IsPlayable(const Sources::Chapter& chapter) {
    return !chapter.Levels().empty() &&
           !HasFlag(chapter.Config().available, Sources::Core::AvailableContent::Presentation);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The console may share the stream; the player's lines start with the level's name.
    for (std::string line; std::getline(in, line);) {
        // A search that may match only at position 0 is a prefix test, so a line that mentions a
        // level further on is dropped.
        if (line.rfind("Level_", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Runs the executable with the arguments; returns its exit code and standard output.
int RunGame(const std::string& arguments, std::string& output) {
    const std::filesystem::path binary = std::filesystem::path(TARVO_BINARY_DIR) / "tarvo-memory";
    // A missing executable is reported as a failure with its path, and -1 tells the caller that
    // there was no exit code, since real ones run from 0 to 255.
    if (!std::filesystem::exists(binary)) {
        ADD_FAILURE() << "build the tarvo-memory executable first: " << binary;
        return -1;
    }
    // The quotes keep a path with spaces together, and the error stream is thrown away so that
    // only standard output is read.
    const std::string command = "'" + binary.string() + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return -1;
    }
    std::array<char, 512> buffer{};
    // A line longer than the buffer arrives in pieces, which join up again in output. Everything
    // is read before the pipe is closed, so the game never writes to a pipe without a reader.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = ::pclose(pipe);
    // pclose waits for the end and returns a wait status, not the exit code. A run that did not
    // exit normally gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AutoplayOptionsTest, ReadsTheBotAndRejectsBadValues) {
    struct Case {
        std::map<std::string, std::string> extra;
        bool valid;
        int levels;
        Autoplay::Bot bot;
        double pace = 0;
        Autoplay::Input input = Autoplay::Input::Pointer;
    };
    // Without the autoplay option the result is valid with 0 levels, but an explicit 0 is an
    // error. Numbers must be used up completely, so "3x" fails, and bot-forget takes 0.5 but not
    // 2.
    for (const Case& c :
         {Case{{}, true, 0, Autoplay::Bot::Perfect},
          Case{{{"autoplay", "12"}}, true, 12, Autoplay::Bot::Perfect},
          Case{{{"autoplay", "3"}, {"bot", "human"}, {"bot-forget", "0.5"}}, true, 3, Autoplay::Bot::Human},
          Case{{{"autoplay", "0"}}, false, 0, {}}, Case{{{"autoplay", "3x"}}, false, 0, {}},
          Case{{{"autoplay", "3"}, {"bot", "lucky"}}, false, 0, {}},
          Case{{{"autoplay", "3"}, {"bot-forget", "2"}}, false, 0, {}},
          Case{{{"autoplay", "3"}, {"rewarded", "maybe"}}, false, 0, {}},
          Case{{{"autoplay", "1"}, {"bot-pace", "0.45"}}, true, 1, Autoplay::Bot::Perfect, 0.45},
          Case{{{"autoplay", "1"}, {"bot-pace", "-1"}}, false, 0, {}},
          Case{{{"autoplay", "1"}, {"bot-pace", "soon"}}, false, 0, {}},
          Case{{{"autoplay", "2"}, {"input", "keyboard"}},
               true,
               2,
               Autoplay::Bot::Perfect,
               0,
               Autoplay::Input::Keyboard},
          Case{{{"autoplay", "2"}, {"input", "gamepad"}},
               true,
               2,
               Autoplay::Bot::Perfect,
               0,
               Autoplay::Input::Gamepad},
          Case{{{"autoplay", "2"}, {"input", "mouse"}}, false, 0, {}}}) {
        Platform::Options options;
        options.extra = c.extra;
        Autoplay::Settings settings;
        // An empty text means success; otherwise it is the message for the user.
        const std::string error = Autoplay::ReadSettings(options, settings);
        EXPECT_EQ(error.empty(), c.valid) << error;
        // After an error the settings are not compared, so the remaining values of the invalid
        // cases are only fillers.
        if (c.valid) {
            EXPECT_EQ(settings.levels, c.levels);
            EXPECT_EQ(settings.bot, c.bot);
            EXPECT_EQ(settings.pace, c.pace);
            EXPECT_EQ(settings.input, c.input);
        }
    }
}

// Adds a helper that plays with the bot inside the test's own process. The bot does nothing by
// itself: the harness has to call Step again and again between frames until IsDone.
class AutoplayTest : public LevelTest {
protected:
    // Plays up to that many levels with the perfect player until it is done; `whenDone` sees the player
    // before it goes, `text` gets what it wrote.
    void RunBot(int levels, const std::function<void(const Autoplay&)>& whenDone, std::string& text) {
        Autoplay::Settings settings;
        settings.levels = levels;
        std::FILE* output = std::tmpfile();
        ASSERT_NE(output, nullptr);
        {
            // The bot writes to output, so it lives in an inner block and is gone before the file
            // is read and closed.
            Autoplay bot(settings, output);
            // The condition also drives the bot, one step for each check. The limit turns a bot
            // that is stuck into a failure instead of an endless run.
            ASSERT_TRUE(harness->RunUntil(
                [&] {
                    bot.Step();
                    return bot.IsDone();
                },
                20000));
            whenDone(bot);
        }
        text = TestSupport::ReadFromStart(output);
        std::fclose(output);
    }
};

TEST_F(AutoplayTest, APerfectBotWinsThroughTheMenuAndTheChapterScreenShowsTheStars) {
    std::string text;
    // An ASSERT inside RunBot leaves only RunBot, so this wrapper is needed to stop the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(RunBot(
        2, [](const Autoplay& bot) { EXPECT_EQ(bot.Victories(), 2); }, text));
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u);
    // Only the start of the line is compared, because the number of steps left depends on the
    // deal.
    EXPECT_EQ(lines[0].rfind("Level_1_1 victory stars 3 steps left ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Level_1_2 victory stars 3 steps left ", 0), 0u) << lines[1];

    // Back on the chapter screen, the two levels show three stars each.
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    Press(*dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen())->buttonExit);
    (void)harness->RunUntil(
        [] {
            // An ad may or may not come up on the way out of the victory screen, so either an ad
            // or the chapter screen ends the wait. The result is ignored because the wait for the
            // chapter screen below decides.
            return Platform::Sdk::MobileAdsSimulator::IsFullScreenShowing() ||
                   Ui().IsActive<Sources::UI::ScreenChapter>();
        },
        300);
    Platform::Sdk::MobileAdsSimulator::CloseFullScreen();
    ASSERT_TRUE(harness->WaitForView("ScreenChapter"));
    harness->RunFrames(10);
    std::vector<Sources::Behaviours::ChapterLevelSelector*> selectors;
    Ui().ActiveScreen()->GetSceneObject().GetComponentsInChildren<Sources::Behaviours::ChapterLevelSelector>(
        selectors, false);
    int checked = 0;
    for (auto* selector : selectors) {
        // Selectors without a level are passed over; indices 0 and 1 are the two levels just won.
        if (selector->GetLevel() != nullptr && selector->GetLevel()->Index() < 2) {
            int lit = 0;
            for (auto& star : selector->stars) {
                lit += star->ActiveSelf() ? 1 : 0;
            }
            EXPECT_EQ(lit, 3);
            ++checked;
        }
    }
    // Without this count the test would pass even if no selector had been found.
    EXPECT_EQ(checked, 2);
}

TEST_F(AutoplayTest, AtAPaceTheTapsOfABoardComeThatManySecondsApartAndTheLevelIsStillWon) {
    Autoplay::Settings settings;
    settings.levels = 1;
    settings.pace = 0.5;
    StartLevel(0, 0);
    Autoplay bot(settings, nullptr);
    std::vector<double> taps;
    int steps = Screen()->Steps();
    ASSERT_TRUE(harness->RunUntil(
        [&] {
            // A change in the step counter stands for a tap. It is looked at before the bot's next
            // step, so a tap is noticed at the following check. The screen can be gone once the
            // level is won, hence the null check.
            if (ScreenGame* screen = Screen(); screen != nullptr && screen->Steps() != steps) {
                steps = screen->Steps();
                // Unscaled time is used so that a changed time scale can't stretch or shorten the
                // gaps.
                taps.push_back(Platform::Time::UnscaledTime());
            }
            bot.Step();
            return bot.IsDone();
        },
        20000));
    EXPECT_EQ(bot.Victories(), 1);
    ASSERT_GE(taps.size(), 4u);
    for (std::size_t i = 1; i < taps.size(); ++i) {
        // The pace is a lower limit: waiting for tiles to turn may make a gap longer. The tiny
        // allowance covers rounding in the subtraction.
        EXPECT_GE(taps[i] - taps[i - 1], settings.pace - 1e-6) << "tap " << i;
    }
}

TEST_F(AutoplayTest, TheTargetIsAFirstPassThroughTheOpenChaptersThenTheWeakestLevel) {
    const auto& chapters = Game::Chapters();
    const int levels = static_cast<int>(chapters[0]->Levels().size());
    const int secondPrice = ChapterHelpers::Price(1, Game::Config().chapterSettings.levelCount);
    // The case one star short fills the chapter with secondPrice - 1 stars and needs at least one
    // for each level, so the price must exceed the number of levels. It must also be reachable
    // with three stars on each.
    ASSERT_GT(secondPrice, levels) << "the cases below give every level of the first chapter a star";
    ASSERT_LE(secondPrice, 3 * levels);
    auto reset = [&] {
        for (const auto& chapter : chapters) {
            for (const auto& level : chapter->Levels()) {
                level->SetStars(0);
            }
        }
    };
    // Stars from the first level on, at most three each, until the first chapter holds the total.
    auto fillFirstChapter = [&](int total) {
        for (const auto& level : chapters[0]->Levels()) {
            level->SetStars(1);
        }
        // One star per level is already given, and the rest is dealt from the front, two at most
        // each. With 10 levels and a total of 25, 15 are left: seven levels end with 3 stars, the
        // eighth with 2 and the last two with 1.
        total -= levels;
        for (const auto& level : chapters[0]->Levels()) {
            const int more = std::min(2, total);
            level->SetStars(1 + more);
            total -= more;
        }
    };
    struct Case {
        const char* name;
        std::function<void()> stars;
        int chapter;
        int level;
    };
    const Case cases[] = {
        {"nothing played yet", [] {}, 0, 0},
        {"two levels won",
         [&] {
             chapters[0]->Levels()[0]->SetStars(1);
             chapters[0]->Levels()[1]->SetStars(3);
         },
         0, 2},
        {"a level lost after a won one", [&] { chapters[0]->Levels()[1]->SetStars(2); }, 0, 0},
        {"the first chapter played, one star short of the second", [&] { fillFirstChapter(secondPrice - 1); },
         0, -1},
        {"the first chapter played, the second opened", [&] { fillFirstChapter(secondPrice); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stars stay in the shared model, so they are cleared before each case.
        reset();
        c.stars();
        Level* target = Autoplay::FindTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetChapter().Index(), c.chapter);
        // A level of -1 means that several levels may be equally weak and any of them is a correct
        // target.
        if (c.level >= 0) {
            EXPECT_EQ(target->Index(), c.level);
        } else {
            // Improving: a level with the fewest stars of the chapter.
            int fewest = 3;
            for (const auto& level : chapters[0]->Levels()) {
                fewest = std::min(fewest, level->Stars());
            }
            // One star short of the second chapter's price is below the first chapter's maximum,
            // so some level there still has room to improve.
            EXPECT_LT(target->Stars(), 3);
            EXPECT_EQ(target->Stars(), fewest);
        }
    }
}

TEST_F(AutoplayTest, WithThreeStarsOnEveryOpenLevelTheBotSaysThatNothingIsLeftAndStops) {
    Level* last = nullptr;
    for (const auto& chapter : Game::Chapters()) {
        if (IsPlayable(*chapter)) {
            for (const auto& level : chapter->Levels()) {
                level->SetStars(3);
                // After the loops this is the last level of the last playable chapter, and it
                // becomes the only one with stars to win.
                last = level.get();
            }
        }
    }
    ASSERT_NE(last, nullptr);
    last->SetStars(0);
    // From the first chapter's levels, so the bot finds its own way to the last one.
    SelectLevel(0, 0);
    Ui().TransitionTo<Sources::UI::ScreenChapter>();

    std::string text;
    // Five levels are asked for but only one is left, so the bot has to stop for lack of levels
    // and not because it reached its number.
    ASSERT_NO_FATAL_FAILURE(RunBot(
        5,
        [](const Autoplay& bot) {
            EXPECT_TRUE(bot.IsNothingLeft());
            EXPECT_EQ(bot.Finished(), 1);
        },
        text));
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].rfind(last->ToString() + " victory stars 3 ", 0), 0u) << lines[0];
    // The line break in front shows that the message begins a line of its own. Lines drops it, so
    // the whole text is searched.
    EXPECT_NE(text.find("\nNothing left to play: "), std::string::npos) << text;
    EXPECT_EQ(last->Stars(), 3);
}

TEST(AutoplayExecutableTest, AForgetfulBotWatchesAFewVideosAndThenLetsTheLevelGo) {
    TestSupport::TempDir dir;
    std::string output;
    // The fixed seed makes the run repeatable, and 0.95 makes the bot forget so much that steps
    // run out often. The frame limit keeps a stuck run from going on forever.
    ASSERT_EQ(RunGame("--headless --autoplay 6 --bot human --bot-forget 0.95 --rewarded watch --seed 1 "
                      "--frame-time 0.05 --ads-delay 0.05 --frames 40000 --data-dir '" +
                          dir.Path().string() + "'",
                      output),
              0)
        << output;
    EXPECT_EQ(Lines(output).size(), 6u) << output;
    // Per level played: the videos watched, and whether the steps ran out once more after them.
    std::ifstream analytics(dir.Path() / "analytics.jsonl");
    int earned = 0;
    int out = 0;
    int letGo = 0;
    for (std::string line; std::getline(analytics, line);) {
        if (line.find("\"status\":\"Start\"") != std::string::npos) {
            // The counts apply to one attempt, so each start of a level clears them.
            earned = out = 0;
        } else if (line.find("\"name\":\"earned\"") != std::string::npos) {
            ++earned;
            EXPECT_LE(earned, 3) << line;
        } else if (line.find("\"name\":\"out\"") != std::string::npos) {
            ++out;
        } else if (line.find("\"status\":\"Fail\"") != std::string::npos && out > earned) {
            // Each video answers one time out of steps, so a level is let go when the steps ran
            // out more often than videos were earned. With three videos allowed, that is the
            // fourth time: out is 4 and earned is 3.
            EXPECT_EQ(earned, 3) << "declined before the videos were used up";
            ++letGo;
        }
    }
    // Makes sure that the check on declined offers was reached at least once.
    EXPECT_GT(letGo, 0) << "no level ran out of steps after its videos";
}

// The same twelve victories whether the player taps, uses only keys, or only gamepad buttons pushed into
// SDL's event queue; the next run goes on from the progress saved.
class AutoplayInputTest : public testing::TestWithParam<const char*> {};

TEST_P(AutoplayInputTest, TwelvePerfectLevelsInARowThenTheNextRunContinues) {
    TestSupport::TempDir dir;
    // Both runs share these arguments, above all the data folder, which is the only thing that
    // carries progress from the first process to the second.
    const std::string common = std::string(" --bot perfect --seed 1 --frame-time 0.05 --input ") +
                               GetParam() + " --data-dir '" + dir.Path().string() + "'";
    std::string first;
    ASSERT_EQ(RunGame("--headless --autoplay 12" + common, first), 0) << first;
    auto lines = Lines(first);
    ASSERT_EQ(lines.size(), 12u) << first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(" victory stars 3 "), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[0].rfind("Level_1_1 ", 0), 0u);
    EXPECT_EQ(lines[9].rfind("Level_1_10 ", 0), 0u);
    // The first chapter has ten levels, so the eleventh victory has to be in the second chapter,
    // opened by the stars won so far.
    EXPECT_EQ(lines[10].rfind("Level_2_1 ", 0), 0u);
    EXPECT_EQ(lines[11].rfind("Level_2_2 ", 0), 0u);

    std::string second;
    ASSERT_EQ(RunGame("--headless --autoplay 1" + common, second), 0);
    auto more = Lines(second);
    ASSERT_EQ(more.size(), 1u) << second;
    // A run without the saved progress would start at Level_1_1 again.
    EXPECT_EQ(more[0].rfind("Level_2_3 victory", 0), 0u) << more[0];
}

// Each input gets a test instance and an empty data folder of its own, so no run profits from
// another's progress.
INSTANTIATE_TEST_SUITE_P(Inputs, AutoplayInputTest, testing::Values("pointer", "keyboard", "gamepad"));

} // namespace
} // namespace LevelPlay
