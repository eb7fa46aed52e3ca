// The game's screens drawn as a window draws them, through the picture kept from frame to frame (here in
// the window's own surface, as the software renderer keeps it): frame by frame from the menu into the
// busiest board and through its play, the window shows exactly what drawing the whole frame shows. Both draw
// with SDL's software renderer into surfaces of a window's size and format, the logical screen scaled down
// into them.

#include "tests/game/LevelPlay.h"

#include "game/Dev/Autoplay.h"
#include "platform/RenderSystem.h"
#include "platform/RetainedFrame.h"

#include <SDL.h>

#include <cstring>

namespace LevelPlay {
namespace {

struct WindowLike {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1340, 620, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    WindowLike() {
        SDL_RenderSetLogicalSize(renderer, Platform::RenderSystem::ScreenWidth(),
                                 Platform::RenderSystem::ScreenHeight());
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~WindowLike() {
        Platform::RenderSystem::ForgetRenderer(renderer);
        Platform::TextureSource::ForgetRenderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    WindowLike(const WindowLike&) = delete;
    WindowLike& operator=(const WindowLike&) = delete;

    void Clear() const {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
};

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

using WindowDrawingTest = LevelTest;

TEST_F(WindowDrawingTest, FromTheMenuThroughTheBusiestBoardEachFrameIsTheWholeFramePixelForPixel) {
    WindowLike window;
    WindowLike whole;
    const int width = Platform::RenderSystem::ScreenWidth();
    const int height = Platform::RenderSystem::ScreenHeight();
    int frames = 0;
    int unchanged = 0;
    // What a new window holds before its first frame, which must not show through. The window is not
    // cleared between frames, as the window driver does not: it keeps its picture.
    SDL_FillRect(window.surface, nullptr, SDL_MapRGB(window.surface->format, 200, 0, 200));
    auto compare = [&] {
        Platform::RenderSystem::DrawRetained(window.renderer, width, height, SDL_PIXELFORMAT_RGB888);
        whole.Clear();
        Platform::RenderSystem::DrawFrame(whole.renderer, width, height);
        ++frames;
        const Platform::RetainedFrame::Stats& stats = Platform::RenderSystem::Retained().LastStats();
        unchanged += !stats.whole && stats.parts == 0 ? 1 : 0;
        return SamePixels(window.surface, whole.surface);
    };
    for (int i = 0; i < 20; ++i) {
        harness->RunFrames(1);
        ASSERT_TRUE(compare()) << "menu frame " << i;
    }
    // The last level of the first chapter: 30 tiles, played by the built-in player at a player's pace.
    StartLevel(0, 9);
    Sources::Dev::Autoplay::Settings settings;
    settings.levels = 1;
    settings.pace = 0.3;
    Sources::Dev::Autoplay bot(settings, nullptr);
    for (int i = 0; i < 240 && !bot.IsDone(); ++i) {
        bot.Step();
        harness->RunFrames(1);
        ASSERT_TRUE(compare()) << "board frame " << i;
    }
    EXPECT_GT(unchanged, 10) << "the still menu draws nothing";
    EXPECT_EQ(frames, 260);
}

} // namespace
} // namespace LevelPlay
