// The whole game, autoplayed in this process on the repository's assets, headless: heap allocations and CPU
// time of the frames of play, and how many levels a second the built-in player gets through.
//
//   build/release/bench/PlayFrames allocations [--levels N] [--where] [--draw] [--options LIST] [--input
//   KIND]
//       plays N levels (default 12) with the perfect player; counts the heap allocations of every frame of
//       play of the levels after the first two (the pools, glyphs and textures are warm by then): from the
//       frame the level begins (deal, preview) to the last before its screen begins to close: flips, matches,
//       explosions, fireflies, flying points and stars. The frames in which the level screen opens and
//       closes, and those in which an ad unit makes its new SDK object for a load (a banner rotation, a
//       reload after a showing), are counted apart. --where lists the call sites of the allocations in level
//       frames. Exits 1 when any other frame of play allocated. --options turns on the player's options
//       (a comma-separated list of short, long, reduced-motion, high-contrast); --input plays with the
//       keyboard or the gamepad (buttons pushed into SDL's event queue) instead of taps.
//   build/release/bench/PlayFrames frames [--draw] [--levels N]
//       plays the first chapter (10 levels) and times every frame of its last level, the busiest board (30
//       tiles): median, spread and the slowest frame; --draw also draws each frame into a software surface.
//   build/release/bench/PlayFrames throughput [--levels N] [--bot human]
//       levels per second of the built-in player with drawing off (default 40 levels, perfect player).
//   build/release/bench/PlayFrames heap [--levels N] [--bot human]
//       the live heap every 25 levels of a long run (default 400 levels): it must stay flat after warm-up.
//       --where lists the call sites of the blocks made after the first 25 levels and still live at the end.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrames*'
//           build/release/bench/PlayFrames callgrind [--draw]
//       the instructions of 600 fixed frames of the busiest board (from its 121st frame on), counted by
//       callgrind.

#include "framework/core/Service.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Launch/Launcher.h"
#include "game/Model/PlayerOptions.h"
#include "game/Screens/ScreenGame.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Gamepads.h"
#include "platform/Options.h"
#include "platform/RenderSystem.h"
#include "platform/Statics.h"
#include "platform/TextureSource.h"
#include "platform/sdk/MobileAdsSimulator.h"

#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "CountingAllocator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameTime = 1.0 / 60.0;

// ---- where allocations come from -------------------------------------------------------------------------
// While recording, the allocator hook stores the return addresses of each counted allocation in a fixed
// buffer (the hook itself must not allocate).
constexpr int SiteDepth = 14;
constexpr int MaxSites = 1 << 18;
struct Site {
    std::array<void*, SiteDepth> frames;
    int depth;
    std::size_t bytes;
    bool live; // only while tracking which blocks stay
};
std::array<Site, MaxSites> g_sites;
int g_siteCount = 0;
bool g_recording = false;
bool g_trackingLive = false;

// The blocks of the recorded sites that are still live: open addressing on the block's address.
constexpr std::size_t LiveSlots = 1 << 20;
struct LiveEntry {
    void* block;
    int site;
};
std::array<LiveEntry, LiveSlots> g_live;

std::size_t SlotOf(void* block) {
    return (reinterpret_cast<std::uintptr_t>(block) >> 4) * 0x9e3779b97f4a7c15ull % LiveSlots;
}

void RecordSite(void* block) {
    if (!g_recording || g_siteCount >= MaxSites) {
        return;
    }
    g_recording = false; // backtrace() may allocate while it loads the unwinder
    const int index = g_siteCount++;
    Site& site = g_sites[static_cast<std::size_t>(index)];
    site.depth = backtrace(site.frames.data(), SiteDepth);
    site.bytes = malloc_usable_size(block);
    site.live = g_trackingLive;
    if (g_trackingLive) {
        for (std::size_t slot = SlotOf(block);; slot = (slot + 1) % LiveSlots) {
            if (g_live[slot].block == nullptr) {
                g_live[slot] = {block, index};
                break;
            }
        }
    }
    g_recording = true;
}

void ForgetBlock(void* block) {
    if (!g_trackingLive) {
        return;
    }
    for (std::size_t slot = SlotOf(block); g_live[slot].block != nullptr; slot = (slot + 1) % LiveSlots) {
        if (g_live[slot].block == block) {
            g_sites[static_cast<std::size_t>(g_live[slot].site)].live = false;
            // Backward-shift deletion keeps every later entry of the run reachable.
            std::size_t hole = slot;
            for (std::size_t next = (hole + 1) % LiveSlots; g_live[next].block != nullptr;
                 next = (next + 1) % LiveSlots) {
                const std::size_t home = SlotOf(g_live[next].block);
                const bool movable =
                    hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
                if (movable) {
                    g_live[hole] = g_live[next];
                    hole = next;
                }
            }
            g_live[hole] = {nullptr, 0};
            return;
        }
    }
}

std::string Describe(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return "?";
    }
    const auto offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // addr2line gives the function and line of an offset in the module (the return address minus one is the
    // call).
    char command[1024];
    std::snprintf(command, sizeof command,
                  "addr2line -f -C -i -e '%s' 0x%zx 2>/dev/null | head -2 | paste -sd' '", info.dli_fname,
                  static_cast<std::size_t>(offset - 1));
    std::string text;
    if (FILE* pipe = popen(command, "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            text += line;
        }
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    if (text.empty() || text.starts_with("??")) {
        text = std::string(info.dli_sname != nullptr ? info.dli_sname : "?") + " in " +
               std::filesystem::path(info.dli_fname).filename().string();
    }
    return text;
}

void PrintSites(bool onlyLive = false) {
    // Identical stacks are counted together; frames inside the allocator and the C++ runtime are skipped.
    // The blocks that stay are listed by their bytes (a block that keeps growing is one block), the
    // allocations of play by their number.
    struct Total {
        int count = 0;
        std::size_t bytes = 0;
    };
    std::map<std::vector<void*>, Total> stacks;
    for (int i = 0; i < g_siteCount; ++i) {
        const Site& site = g_sites[static_cast<std::size_t>(i)];
        if (onlyLive && !site.live) {
            continue;
        }
        Total& total = stacks[std::vector<void*>(site.frames.begin() + 2,
                                                 site.frames.begin() + std::max(2, site.depth))];
        ++total.count;
        total.bytes += site.bytes;
    }
    std::vector<std::pair<Total, std::vector<void*>>> sorted;
    for (auto& [stack, total] : stacks) {
        sorted.emplace_back(total, stack);
    }
    std::sort(sorted.begin(), sorted.end(), [onlyLive](const auto& a, const auto& b) {
        return onlyLive ? a.first.bytes > b.first.bytes : a.first.count > b.first.count;
    });
    std::map<void*, std::string> names;
    for (const auto& [total, stack] : sorted) {
        std::printf("%d allocation(s), %zu bytes, at:\n", total.count, total.bytes);
        for (void* frame : stack) {
            auto [it, added] = names.try_emplace(frame);
            if (added) {
                it->second = Describe(frame);
            }
            std::printf("    %s\n", it->second.c_str());
        }
    }
}

} // namespace

// The counting allocator of CountingAllocator.h counts; these hooks (called from it) record the sites.
void BenchAllocationHook(void* block) {
    RecordSite(block);
}
void BenchReleaseHook(void* block) {
    ForgetBlock(block);
}

namespace {

// ---- one game in this process
// ------------------------------------------------------------------------------
struct Settings {
    int levels = 12;
    bool draw = false;
    std::string bot = "perfect";
    std::string audio = "silent";
    std::string options;
    std::string input = "pointer";
};

// The player's options named in the list, set as the settings panel sets them. False for an unknown name.
bool SetOptions(const std::string& list) {
    using Sources::Core::Options;
    using Sources::Core::PairTime;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        const std::string name =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name == "short") {
            Options::SetWrongPairTime(PairTime::Short);
        } else if (name == "long") {
            Options::SetWrongPairTime(PairTime::Long);
        } else if (name == "reduced-motion") {
            Options::SetReducedMotion(true);
        } else if (name == "high-contrast") {
            Options::SetHighContrast(true);
        } else {
            std::fprintf(stderr, "unknown option '%s'\n", name.c_str());
            return false;
        }
        start = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

int g_levelsFinished = 0;
void CountLevel(const Sources::UI::LevelResult&) {
    ++g_levelsFinished;
}

class Game {
public:
    explicit Game(const Settings& settings)
        : _dataDir(std::filesystem::temp_directory_path() /
                   ("tarvo-playframes-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_dataDir);
        Platform::Options options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = _dataDir.string();
        options.assetsDir = TARVO_SOURCE_ASSETS;
        options.extra["autoplay"] = std::to_string(settings.levels);
        options.extra["bot"] = settings.bot;
        options.extra["audio"] = settings.audio;
        options.extra["input"] = settings.input;
        Platform::Console::SetEcho(false);
        _app = std::make_unique<Platform::Application>(options);
        g_levelsFinished = 0;
        Sources::UI::ScreenGame::EventLevelFinished().Add(
            Platform::Delegate<void(const Sources::UI::LevelResult&)>::Bind<&CountLevel>());
        Sources::Launcher::Boot(*_app);
        if (!SetOptions(settings.options)) {
            std::exit(2);
        }
        Platform::RenderSystem::Attach();
        if (settings.draw) {
            _surface = SDL_CreateRGBSurfaceWithFormat(0, options.screenWidth, options.screenHeight, 32,
                                                      SDL_PIXELFORMAT_RGBA32);
            _renderer = SDL_CreateSoftwareRenderer(_surface);
        }
        _width = options.screenWidth;
        _height = options.screenHeight;
    }
    ~Game() {
        _app->Shutdown();
        if (_renderer != nullptr) {
            Platform::TextureSource::ForgetRenderer(_renderer);
            SDL_DestroyRenderer(_renderer);
            SDL_FreeSurface(_surface);
        }
        _app.reset();
        Platform::Statics::ResetAll();
        std::filesystem::remove_all(_dataDir);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    [[nodiscard]] bool Running() const { return !_app->IsQuitRequested(); }

    // Drawing can be left out for a while (frames that lead to the ones measured).
    void SetDrawing(bool drawing) { _drawing = drawing; }

    void Frame() {
        // As the headless driver does: the player's gamepad buttons arrive through SDL's queue.
        Platform::Gamepads::Pump();
        _app->RunFrame(FrameTime);
        if (_renderer != nullptr && _drawing) {
            Platform::RenderSystem::DrawFrame(_renderer, _width, _height);
        }
    }

    // The level screen, while it is the active screen (opening, playing or closing).
    [[nodiscard]] static Sources::UI::ScreenGame* Level() {
        if (!Tarvo::Service<Tarvo::UI::UiManagementSystem>::IsInstantiated()) {
            return nullptr;
        }
        auto* screen = Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance().ActiveScreen();
        return dynamic_cast<Sources::UI::ScreenGame*>(screen);
    }
    [[nodiscard]] static bool InLevel() { return Level() != nullptr; }
    // A frame of play: the level screen is open (a window may lie over it), not coming or going.
    [[nodiscard]] static bool Playing() {
        const Sources::UI::ScreenGame* level = Level();
        return level != nullptr && (level->State() == Tarvo::UI::ViewState::Displayed ||
                                    level->State() == Tarvo::UI::ViewState::Suspended);
    }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Platform::Application> _app;
    bool _drawing = true;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _width = 0;
    int _height = 0;
};

// The safety net for a game that stops making progress (a frame count no level comes near).
constexpr int MaxFrames = 200000;

// ---- allocations
// -------------------------------------------------------------------------------------------
int Allocations(const Settings& settings, bool where) {
    // The first levels warm up the pools, glyph caches and textures; the count starts with the third.
    constexpr int WarmLevels = 2;
    Game game(settings);
    struct Count {
        long allocations = 0;
        int frames = 0;
        int framesWithAny = 0;
        long most = 0;
        void Add(long made) {
            allocations += made;
            ++frames;
            framesWithAny += made > 0 ? 1 : 0;
            most = std::max(most, made);
        }
    };
    // Frames of play: from the frame the level begins (its screen has opened: the deal, the preview) to the
    // last before its screen begins to close (flips, matches, explosions, fireflies, flying points, stars,
    // windows over the board). The frames in which the level screen opens and closes are counted apart, and
    // so are those in which an ad unit makes a new SDK object to load (an SDK object is not loaded twice).
    Count play;
    Count screenChange;
    Count adObjects;
    std::map<int, long> perLevel;
    for (int i = 0; i < MaxFrames && game.Running(); ++i) {
        const bool counting = g_levelsFinished >= WarmLevels;
        const bool levelBefore = Game::InLevel();
        const int level = g_levelsFinished + 1;
        g_recording = counting && where && levelBefore;
        const long before = Bench::Allocations();
        const std::uint64_t adObjectsBefore = Platform::Sdk::MobileAdsSimulator::AdObjectsMade();
        game.Frame();
        const long made = Bench::Allocations() - before;
        g_recording = false;
        if (!counting) {
            continue;
        }
        if (Game::Playing() && Platform::Sdk::MobileAdsSimulator::AdObjectsMade() != adObjectsBefore) {
            adObjects.Add(made);
        } else if (Game::Playing()) {
            play.Add(made);
            perLevel[level] += made;
        } else if (levelBefore || Game::InLevel()) {
            screenChange.Add(made);
        }
    }
    std::printf(
        "heap allocations during play: %ld in %d frames of levels %d to %d (%d frames with any, at most "
        "%ld in one)\n",
        play.allocations, play.frames, WarmLevels + 1, settings.levels, play.framesWithAny, play.most);
    for (auto [level, count] : perLevel) {
        std::printf("  level %d: %ld\n", level, count);
    }
    std::printf("and in the %d frames in which the level screen opens or closes: %ld (%d frames with any)\n",
                screenChange.frames, screenChange.allocations, screenChange.framesWithAny);
    std::printf("and in the %d frames of play in which an ad unit made its new SDK object to load: %ld\n",
                adObjects.frames, adObjects.allocations);
    if (where) {
        PrintSites();
    }
    return play.allocations == 0 ? 0 : 1;
}

// ---- frame times
// -------------------------------------------------------------------------------------------
double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// The first chapter's last level has 30 tiles, the most of any board.
constexpr int BusiestLevel = 10;

int Frames(Settings settings) {
    settings.levels = BusiestLevel;
    Game game(settings);
    std::vector<double> micros;
    for (int i = 0; i < MaxFrames && game.Running(); ++i) {
        const bool measured = g_levelsFinished == BusiestLevel - 1 && Game::InLevel();
        const auto start = Clock::now();
        game.Frame();
        const auto end = Clock::now();
        if (measured && Game::InLevel()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    if (micros.empty()) {
        std::printf("the busiest level was not reached\n");
        return 1;
    }
    std::printf("frames of the busiest board (level %d, 30 tiles), drawing %s: %zu frames\n", BusiestLevel,
                settings.draw ? "on (software surface)" : "off", micros.size());
    std::printf("  median %.1f us, p10 %.1f us, p90 %.1f us, p99 %.1f us, slowest %.1f us\n",
                Percentile(micros, 0.5), Percentile(micros, 0.1), Percentile(micros, 0.9),
                Percentile(micros, 0.99), Percentile(micros, 1.0));
    return 0;
}

// Kept out of line so that callgrind can count only its instructions (--toggle-collect).
__attribute__((noinline)) void MeasuredFrames(Game& game, int count) {
    for (int i = 0; i < count; ++i) {
        game.Frame();
    }
}

int Callgrind(Settings settings) {
    constexpr int Warm = 120;
    constexpr int Counted = 600;
    settings.levels = BusiestLevel;
    Game game(settings);
    // Into the busiest level without drawing (under callgrind, drawing every frame of the chapter takes an
    // hour), then its first frames drawn uncounted, so that its pictures are in the renderer's textures, and
    // then the next frames counted. The frame time is fixed: the same frames are counted on every run.
    game.SetDrawing(false);
    for (int i = 0;
         i < MaxFrames && game.Running() && !(g_levelsFinished == BusiestLevel - 1 && Game::InLevel()); ++i) {
        game.Frame();
    }
    game.SetDrawing(true);
    for (int i = 0; i < Warm; ++i) {
        game.Frame();
    }
    MeasuredFrames(game, Counted);
    std::printf("counted %d frames of the busiest board, drawing %s (see callgrind's total)\n", Counted,
                settings.draw ? "on" : "off");
    return 0;
}

// ---- heap over a long run
// ----------------------------------------------------------------------------------
int Heap(Settings settings, int every, bool where) {
    Game game(settings);
    int reported = -1;
    long firstBytes = 0;
    std::printf("levels  live heap (operator new)  blocks\n");
    for (int i = 0; i < MaxFrames * 100 && game.Running(); ++i) {
        game.Frame();
        if (g_levelsFinished % every == 0 && g_levelsFinished != reported) {
            reported = g_levelsFinished;
            if (reported == every) {
                firstBytes = Bench::LiveBytes();
                // From here on the blocks made and still live at the end are the growth.
                g_trackingLive = where;
                g_recording = where;
            }
            std::printf("%6d  %12.1f KiB  %12ld\n", reported,
                        static_cast<double>(Bench::LiveBytes()) / 1024.0, Bench::LiveBlocks());
        }
    }
    g_recording = false;
    std::printf("growth after the first %d levels: %.1f KiB over %d levels\n", every,
                static_cast<double>(Bench::LiveBytes() - firstBytes) / 1024.0, g_levelsFinished - every);
    if (where) {
        std::printf("blocks made since and still live:\n");
        PrintSites(true);
    }
    g_trackingLive = false;
    return 0;
}

// ---- throughput
// --------------------------------------------------------------------------------------------
int Throughput(Settings settings) {
    const auto start = Clock::now();
    int frames = 0;
    {
        Game game(settings);
        for (; frames < MaxFrames * 10 && game.Running(); ++frames) {
            game.Frame();
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d levels (%s player) in %.2f s, %d frames: %.1f levels/s, %.0f frames/s, drawing off\n",
                g_levelsFinished, settings.bot.c_str(), seconds, frames, g_levelsFinished / seconds,
                frames / seconds);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: PlayFrames allocations|frames|throughput|heap|callgrind [--levels N] [--draw] "
                 "[--where] [--bot perfect|human] [--audio silent|mixer] [--options LIST] "
                 "[--input pointer|keyboard|gamepad]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string mode = argv[1];
    Settings settings;
    bool where = false;
    bool levelsGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--draw") {
            settings.draw = true;
        } else if (arg == "--where") {
            where = true;
        } else if (arg == "--levels" && i + 1 < argc) {
            settings.levels = std::atoi(argv[++i]);
            levelsGiven = true;
        } else if (arg == "--bot" && i + 1 < argc) {
            settings.bot = argv[++i];
        } else if (arg == "--audio" && i + 1 < argc) {
            settings.audio = argv[++i];
        } else if (arg == "--options" && i + 1 < argc) {
            settings.options = argv[++i];
        } else if (arg == "--input" && i + 1 < argc) {
            settings.input = argv[++i];
        } else {
            return Usage();
        }
    }
    std::string command = "PlayFrames";
    for (int i = 1; i < argc; ++i) {
        command += std::string(" ") + argv[i];
    }
    std::printf("%s\n", command.c_str());
    if (mode == "allocations") {
        return Allocations(settings, where);
    }
    if (mode == "frames") {
        return Frames(settings);
    }
    if (mode == "callgrind") {
        return Callgrind(settings);
    }
    if (mode == "heap") {
        if (!levelsGiven) {
            settings.levels = 400;
        }
        return Heap(settings, 25, where);
    }
    if (mode == "throughput") {
        if (!levelsGiven) {
            settings.levels = 40;
        }
        return Throughput(settings);
    }
    return Usage();
}
