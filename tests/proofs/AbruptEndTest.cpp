// Every ending of a run that can be caught saves the player's progress first: terminate, interrupt and
// hang-up, headless and in a window, the window's close, and the display connection going away. The game
// runs as its own process, playing by itself, and is ended while a level is on the board; the progress it
// made (the pictures dealt, at least) must then be on disk, and the process must end as such a process
// conventionally does, with no sanitizer report.
#include "proofs/GameProcess.h"
#include "proofs/VirtualDisplay.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/wait.h>

using namespace Proofs;
using namespace std::chrono_literals;

namespace {

const std::string Title = "Tarvo Memory";
const std::vector<std::string> Autoplay = {"--autoplay", "500", "--bot", "perfect", "--seed", "5"};

// A window on the virtual display (drawn through OpenGL as on a desktop), with no sound device.
std::map<std::string, std::string> WindowEnvironment(const VirtualDisplay& display) {
    return {{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
}

// Starts the game and waits until its first level is on the board.
void StartPlaying(GameProcess& game, const std::filesystem::path& data) {
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitUntil([&] { return LevelStarted(data, "Level_1_1"); }, 120s))
        << "the first level never started\n"
        << game.Output() << game.Errors();
}

void ExpectSaved(const GameProcess& game, const std::filesystem::path& data) {
    const StoredProgress progress = ReadStoredProgress(data);
    EXPECT_GT(progress.impressions, 0) << "the pictures dealt onto the board are not saved\n"
                                       << game.Errors();
    EXPECT_FALSE(HasSanitizerReport(game.Errors())) << game.Errors();
}

// The game playing in a window on a display of its own.
struct WindowedRun {
    VirtualDisplay display;
    TestSupport::TempDir dir;
    std::filesystem::path data = dir.Path() / "data";
    std::optional<GameProcess> game;
};

// Starts the game in a window on the run's display, playing by itself.
void Launch(WindowedRun& run) {
    ASSERT_TRUE(run.display.Running()) << run.display.Error();
    run.game.emplace(run.data, Autoplay, WindowEnvironment(run.display));
}

void EndBySignals(const std::vector<std::string>& mode, const std::map<std::string, std::string>& env) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const auto data = dir.Path() / "data";
        std::vector<std::string> arguments = mode;
        arguments.insert(arguments.end(), Autoplay.begin(), Autoplay.end());
        GameProcess game(data, arguments, env);
        StartPlaying(game, data);
        game.Signal(c.signal);
        const int status = game.Finish(60s);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "status " << status << ": the process must end by the signal it got\n"
            << game.Errors();
        EXPECT_NE(game.Output().find(std::string("Ending on ") + c.name + "; saving the progress first"),
                  std::string::npos)
            << game.Output();
        ExpectSaved(game, data);
    }
}

} // namespace

TEST(AbruptEnd, HeadlessEachEndingSignalSavesThenEndsTheProcessByThatSignal) {
    EndBySignals({"--headless"}, {});
}

TEST(AbruptEnd, InAWindowEachEndingSignalSavesThenEndsTheProcessByThatSignal) {
    VirtualDisplay display;
    ASSERT_TRUE(display.Running()) << display.Error();
    EndBySignals({}, WindowEnvironment(display));
}

TEST(AbruptEnd, ClosingTheWindowSavesAndEndsWithStatusZero) {
    WindowedRun run;
    ASSERT_NO_FATAL_FAILURE(Launch(run));
    GameProcess& game = *run.game;
    StartPlaying(game, run.data);
    ASSERT_TRUE(run.display.RequestClose(Title));
    const int status = game.Finish(60s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << game.Errors();
    ExpectSaved(game, run.data);
}

// The server goes away under the window (it crashed, the session ended), or it drops the game's connection
// (what a window manager's "kill" does): Xlib's own handler would end the process without saving.
TEST(AbruptEnd, LosingTheDisplaySavesAndEndsWithStatusOne) {
    for (const bool serverDies : {true, false}) {
        SCOPED_TRACE(serverDies ? "the server dies" : "the server drops the connection");
        WindowedRun run;
        ASSERT_NO_FATAL_FAILURE(Launch(run));
        GameProcess& game = *run.game;
        StartPlaying(game, run.data);
        if (serverDies) {
            run.display.Kill();
        } else {
            ASSERT_TRUE(run.display.KillClient(Title));
        }
        const int status = game.Finish(60s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n"
                                                                   << game.Errors();
        EXPECT_NE(
            game.Errors().find("The connection to the display was lost; saving the progress and ending"),
            std::string::npos)
            << game.Errors();
        ExpectSaved(game, run.data);
    }
}

// Whoever started the run learns that its progress did not reach the disk.
TEST(AbruptEnd, ARunWhoseLastSaveFailedEndsWithStatusOne) {
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";
    // A folder where the temporary file must go: it is no stale file to remove, so every save fails.
    std::filesystem::create_directories(data / "preferences.json.tmp" / "in-the-way");
    GameProcess game(data, {"--headless", "--frames", "30"});
    ASSERT_TRUE(game.Started());
    const int status = game.Finish(60s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n"
                                                               << game.Errors();
    EXPECT_NE(game.Errors().find("Preferences not saved: creating '"), std::string::npos) << game.Errors();
    EXPECT_NE(game.Errors().find("The progress could not be saved (see above); exiting with status 1"),
              std::string::npos)
        << game.Errors();
    EXPECT_FALSE(std::filesystem::exists(data / "preferences.json"));
}
