// The built-in player: in the harness through the real input path, and the executable run twice on one data
// folder.

#include "tests/game/LevelPlay.h"

#include "game/Dev/Autoplay.h"
#include "game/Screens/ChapterLevelSelector.h"
#include "game/Screens/ScreenChapter.h"
#include "game/Screens/ScreenVictory.h"
#include "platform/Options.h"
#include "platform/ui/Button.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace LevelPlay {
namespace {

using Sources::Dev::Autoplay;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The console may share the stream; the player's lines start with the level's name.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Level_", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Runs the executable with the arguments; returns its exit code and standard output.
int RunGame(const std::string& arguments, std::string& output) {
    const std::filesystem::path binary = std::filesystem::path(TARVO_BINARY_DIR) / "tarvo-memory";
    if (!std::filesystem::exists(binary)) {
        ADD_FAILURE() << "build the tarvo-memory executable first: " << binary;
        return -1;
    }
    const std::string command = "'" + binary.string() + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return -1;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AutoplayOptionsTest, ReadsTheBotAndRejectsBadValues) {
    struct Case {
        std::map<std::string, std::string> extra;
        bool valid;
        int levels;
        Autoplay::Bot bot;
    };
    for (const Case& c :
         {Case{{}, true, 0, Autoplay::Bot::Perfect},
          Case{{{"autoplay", "12"}}, true, 12, Autoplay::Bot::Perfect},
          Case{{{"autoplay", "3"}, {"bot", "human"}, {"bot-forget", "0.5"}}, true, 3, Autoplay::Bot::Human},
          Case{{{"autoplay", "0"}}, false, 0, {}}, Case{{{"autoplay", "3x"}}, false, 0, {}},
          Case{{{"autoplay", "3"}, {"bot", "lucky"}}, false, 0, {}},
          Case{{{"autoplay", "3"}, {"bot-forget", "2"}}, false, 0, {}},
          Case{{{"autoplay", "3"}, {"rewarded", "maybe"}}, false, 0, {}}}) {
        Platform::Options options;
        options.extra = c.extra;
        Autoplay::Settings settings;
        const std::string error = Autoplay::ReadSettings(options, settings);
        EXPECT_EQ(error.empty(), c.valid) << error;
        if (c.valid) {
            EXPECT_EQ(settings.levels, c.levels);
            EXPECT_EQ(settings.bot, c.bot);
        }
    }
}

using AutoplayTest = LevelTest;

TEST_F(AutoplayTest, APerfectBotWinsThroughTheMenuAndTheChapterScreenShowsTheStars) {
    Autoplay::Settings settings;
    settings.levels = 2;
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    {
        Autoplay bot(settings, output);
        ASSERT_TRUE(harness->RunUntil(
            [&] {
                bot.Step();
                return bot.IsDone();
            },
            20000));
        EXPECT_EQ(bot.Victories(), 2);
    }
    std::rewind(output);
    std::string text;
    for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) {
        text += static_cast<char>(c);
    }
    std::fclose(output);
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Level_1_1 victory stars 3 steps left ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Level_1_2 victory stars 3 steps left ", 0), 0u) << lines[1];

    // Back on the chapter screen, the two levels show three stars each.
    ASSERT_TRUE(harness->WaitForView("ScreenVictory", 900));
    Press(*dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen())->buttonExit);
    (void)harness->RunUntil(
        [] {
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
        if (selector->GetLevel() != nullptr && selector->GetLevel()->Index() < 2) {
            int lit = 0;
            for (auto& star : selector->stars) {
                lit += star->ActiveSelf() ? 1 : 0;
            }
            EXPECT_EQ(lit, 3);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST(AutoplayExecutableTest, TwelvePerfectLevelsInARowThenTheNextRunContinues) {
    TestSupport::TempDir dir;
    const std::string arguments =
        "--headless --autoplay 12 --bot perfect --seed 1 --frame-time 0.05 --data-dir '" +
        dir.Path().string() + "'";
    std::string first;
    ASSERT_EQ(RunGame(arguments, first), 0) << first;
    auto lines = Lines(first);
    ASSERT_EQ(lines.size(), 12u) << first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(" victory stars 3 "), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[0].rfind("Level_1_1 ", 0), 0u);
    EXPECT_EQ(lines[9].rfind("Level_1_10 ", 0), 0u);
    EXPECT_EQ(lines[10].rfind("Level_2_1 ", 0), 0u);
    EXPECT_EQ(lines[11].rfind("Level_2_2 ", 0), 0u);

    std::string second;
    ASSERT_EQ(RunGame("--headless --autoplay 1 --bot perfect --seed 1 --frame-time 0.05 --data-dir '" +
                          dir.Path().string() + "'",
                      second),
              0);
    auto more = Lines(second);
    ASSERT_EQ(more.size(), 1u) << second;
    EXPECT_EQ(more[0].rfind("Level_2_3 victory", 0), 0u) << more[0];
}

} // namespace
} // namespace LevelPlay
