// The frame meter of the frame-cost benchmark: its options, and a count at the interactive menu.

#include "game/Dev/FrameMeter.h"

#include "framework/core/Loop.h"
#include "platform/Options.h"
#include "platform/Time.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace {

using Sources::Dev::FrameMeter;

TEST(FrameMeterTest, ReadsSecondsAndPlaceAndRejectsBadValues) {
    struct Case {
        std::map<std::string, std::string> extra;
        bool valid;
        double seconds;
        FrameMeter::Place place;
    };
    // Leaving the option out is valid and gives 0 seconds, while a written 0, a negative number or
    // trailing letters are errors.
    for (const Case& c : {
             Case{{}, true, 0, FrameMeter::Place::Menu},
             Case{{{"measure", "10"}}, true, 10, FrameMeter::Place::Menu},
             Case{{{"measure", "2.5"}, {"measure-at", "board"}}, true, 2.5, FrameMeter::Place::Board},
             Case{{{"measure", "0"}}, false, 0, {}},
             Case{{{"measure", "-3"}}, false, 0, {}},
             Case{{{"measure", "10s"}}, false, 0, {}},
             Case{{{"measure", "long"}}, false, 0, {}},
             Case{{{"measure", "10"}, {"measure-at", "victory"}}, false, 0, {}},
         }) {
        Platform::Options options;
        options.extra = c.extra;
        FrameMeter::Settings settings;
        const std::string error = FrameMeter::ReadSettings(options, settings);
        EXPECT_EQ(error.empty(), c.valid) << error;
        // The seconds are checked in the invalid cases too. With "measure" 10 and an unknown place
        // they must still be 0, although the number itself is good.
        EXPECT_EQ(settings.seconds, c.seconds) << "nothing is measured after an error";
        if (c.valid) {
            EXPECT_EQ(settings.place, c.place);
        }
    }
}

TEST(FrameMeterTest, CountsOnlyOnceTheMenuTakesClicksAndLetsTheGameGoOn) {
    TestSupport::TempDir dir;
    TestSupport::GameHarness harness(dir.Path());
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    // The meter is started before the menu is there, so it has to wait for the menu by itself.
    Tarvo::Loop::StartRoutine(FrameMeter::Run({0.2, FrameMeter::Place::Menu}, output));
    long menuFrame = -1;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            if (menuFrame < 0 && FrameMeter::IsThere(FrameMeter::Place::Menu)) {
                menuFrame = Platform::Time::FrameCount();
            }
            // The file position leaves 0 when the meter writes its line, which ends the wait. The
            // file must not be rewound before that.
            return std::ftell(output) > 0;
        },
        1000000));
    const long lineFrame = Platform::Time::FrameCount();
    EXPECT_FALSE(harness.App().IsQuitRequested());

    std::rewind(output);
    char text[512] = {};
    ASSERT_NE(std::fgets(text, sizeof text, output), nullptr);
    std::fclose(output);
    std::cmatch match;
    // The expression has to match the whole text with its line break. The first group is the
    // number of frames.
    ASSERT_TRUE(
        std::regex_match(text, match,
                         std::regex(R"(measured menu: (\d+) frames in [\d.]+ s, [\d.]+ frames a second, )"
                                    R"(CPU [\d.]+ s, [\d.]+ ms a frame \([\d.]+% of a core\)\n)")))
        << text;
    const long frames = std::stol(match[1]);
    EXPECT_GT(frames, 0);
    // If the menu were ready at frame 100 and the line written at frame 115, the count would have
    // to be below 15. Frames from loading would push it over that limit.
    EXPECT_LT(frames, lineFrame - menuFrame) << "counted from a frame after the menu became interactive";
}

} // namespace
