// The tour that --tour takes for the pictures of --shots: from a first start (the first level's hint comes up
// on the way) it pictures every screen, window and panel and the rewarded video, then quits.

#include "tests/game/LevelPlay.h"

#include "game/Dev/ViewShots.h"
#include "platform/Options.h"

#include <filesystem>
#include <set>

namespace LevelPlay {
namespace {

TEST(ScreenTour, FromAFirstStartItPicturesEveryScreenAndWindowThenQuits) {
    TestSupport::TempDir dir;
    TestSupport::GameHarness::Settings settings;
    const std::string shots = (dir.Path() / "shots").string();
    settings.configure = [shots](Platform::Options& options) {
        options.screenWidth = 800;
        options.screenHeight = 480;
        options.extra["tour"] = "";
        options.extra["shots"] = shots;
        options.extra["ads-delay"] = "0";
    };
    TestSupport::GameHarness game(dir.Path(), settings);
    ASSERT_TRUE(game.RunUntil([&] { return game.App().IsQuitRequested(); }, 12000)) << "the tour ends";

    std::set<std::string> names;
    for (const std::filesystem::path& file : Sources::Dev::ViewShots::Written()) {
        EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
        names.insert(file.stem().string().substr(4));
    }
    // The ad between levels is not due yet on a first start.
    for (const char* view :
         {"ScreenMenu", "ScreenMenu_Focus", "ScreenMenu_Options", "ScreenMenu_Settings", "ScreenMenu_Locked",
          "Notice", "ScreenStatistics", "WindowExitConfirm", "WindowLanguages", "WindowRewardAndRate",
          "ScreenChapter", "ScreenChapter_Locked", "WindowHint", "ScreenGame", "ScreenGame_Settings",
          "WindowLeaveLevel", "WindowStepsAreOver", "RewardedAd"}) {
        EXPECT_TRUE(names.contains(view)) << "no picture of " << view;
    }
}

} // namespace
} // namespace LevelPlay
