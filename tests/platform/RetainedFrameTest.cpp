// The window's kept picture: after each change, the window shows exactly what drawing the whole list shows,
// while only the parts around what changed are drawn again. Two software renderers on surfaces of a window's
// size and format, with the logical screen scaled down into them as a window's is: one presents through
// RetainedFrame (the picture kept in its surface, or in a texture), the other draws every list whole.

#include "platform/RetainedFrame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::DrawList;
using Platform::RetainedFrame;

constexpr int WindowWidth = 1340;
constexpr int WindowHeight = 620;
constexpr int LogicalWidth = 2340;
constexpr int LogicalHeight = 1080;

// What a frame shows: coloured rectangles and copies of one picture, in drawing order.
struct Item {
    enum class Kind { Fill, Picture } kind;
    SDL_FRect rect;
    SDL_Color color;
    double angle = 0;
};
using Scene = std::vector<Item>;

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;

    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WindowWidth, WindowHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(renderer, LogicalWidth, LogicalHeight);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        Paint(0);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // A gradient with soft edges, so that scaling and blending show.
    void Paint(int seed) {
        std::vector<Uint32> pixels(64 * 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const Uint32 alpha = (x == 0 || y == 0 || x == 63 || y == 63) ? 96 : 255;
                pixels[static_cast<std::size_t>(y * 64 + x)] =
                    (alpha << 24) | (static_cast<Uint32>((x * 4 + seed) & 255) << 16) |
                    (static_cast<Uint32>(y * 4) << 8) | static_cast<Uint32>((x + y + seed * 3) & 255);
            }
        }
        SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4);
    }

    void Record(const Scene& scene, std::uint64_t content, DrawList& list) const {
        list.Clear();
        for (const Item& item : scene) {
            if (item.kind == Item::Kind::Fill) {
                list.AddFill(item.rect, item.color);
            } else {
                list.AddCopy(picture, content, {0, 0, 64, 64}, item.rect, item.angle, SDL_FLIP_NONE,
                             item.color);
            }
        }
    }

    // As the window driver does: drawn and presented, not cleared, so that what the surface kept shows.
    void End() const { SDL_RenderPresent(renderer); }
    // A reference draws each list whole, from black.
    void DrawWhole(const DrawList& list) const {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        list.ExecuteAll(renderer);
        SDL_RenderPresent(renderer);
    }
};

// The number of pixels in which the two surfaces differ.
long Differences(const SDL_Surface* a, const SDL_Surface* b) {
    long count = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* rowA = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
        const auto* rowB = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
        for (int x = 0; x < a->w; ++x) {
            count += (rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

constexpr SDL_Color Sky{110, 190, 250, 255};
constexpr SDL_Color Red{220, 40, 40, 255};
constexpr SDL_Color Glass{40, 220, 90, 140};
constexpr SDL_Color White{255, 255, 255, 255};

Item Fill(float x, float y, float w, float h, SDL_Color c) {
    return {Item::Kind::Fill, {x, y, w, h}, c};
}
Item Picture(float x, float y, float w, float h, SDL_Color c = White, double angle = 0) {
    return {Item::Kind::Picture, {x, y, w, h}, c, angle};
}

Item& ThePicture(Scene& scene) {
    return *std::find_if(scene.begin(), scene.end(),
                         [](const Item& i) { return i.kind == Item::Kind::Picture; });
}

TEST(RetainedFrameTest, EachFrameShowsTheWholeListWhileOnlyWhatChangedIsDrawnAgain) {
    struct Step {
        const char* name;
        std::function<void(Scene&)> change;
        bool repaint = false; // the picture's pixels change (a glyph atlas that grew)
        bool whole = false;
        int parts = 0;
        long maxArea = 0; // of the parts drawn again, in logical pixels
    };
    const long screen = static_cast<long>(LogicalWidth) * LogicalHeight;
    const Scene scene = {Fill(0, 0, LogicalWidth, LogicalHeight, Sky), Fill(100, 100, 300, 200, Red),
                         Fill(1500, 700, 400, 250, Glass), Picture(1000, 100, 256, 256)};
    const std::vector<Step> steps = {
        {"the first frame", [](Scene&) {}, false, true, 1, screen},
        {"nothing changed", [](Scene&) {}, false, false, 0, 0},
        {"a rectangle moved", [](Scene& s) { s[1].rect.x += 40; }, false, false, 1, 500 * 260},
        {"a see-through rectangle moved over another",
         [](Scene& s) {
             s[2].rect = {150, 150, 400, 250};
         },
         false, false, 2, 2 * 420 * 270},
        {"two rectangles swapped their order", [](Scene& s) { std::swap(s[1], s[2]); }, false, false, 1,
         600 * 400},
        {"a rectangle went", [](Scene& s) { s.erase(s.begin() + 2); }, false, false, 1, 500 * 300},
        {"far apart, two changes are two parts",
         [](Scene& s) {
             s.push_back(Fill(50, 900, 100, 100, Red));
             s.push_back(Fill(2200, 50, 100, 100, Red));
         },
         false, false, 2, 300 * 300},
        // Software scaling cuts a picture differently when clipped: a part touching it takes it whole.
        {"a change touching the picture", [](Scene& s) { s.push_back(Fill(1200, 300, 80, 80, Glass)); },
         false, false, 1, 400 * 400},
        {"the picture fades", [](Scene& s) { ThePicture(s).color.a = 128; }, false, false, 1, 400 * 400},
        {"the picture turns", [](Scene& s) { ThePicture(s).angle = 30; }, false, false, 1, 500 * 500},
        {"the picture's pixels changed", [](Scene&) {}, true, false, 1, 500 * 500},
        {"most of the screen changed", [](Scene& s) { s[0].color = Red; }, false, true, 1, screen},
    };

    // Kept in the software renderer's own surface, as in a window, and in a texture, as under OpenGL.
    for (const RetainedFrame::Keep keep : {RetainedFrame::Keep::Automatic, RetainedFrame::Keep::InTexture}) {
        SCOPED_TRACE(keep == RetainedFrame::Keep::Automatic ? "in the surface" : "in a texture");
        Scene shown = scene;
        Target window;
        Target reference;
        // What a new window holds before its first frame, which must not show through.
        SDL_FillRect(window.surface, nullptr, SDL_MapRGB(window.surface->format, 200, 0, 200));
        RetainedFrame retained(keep);
        DrawList frame;
        DrawList whole;
        std::uint64_t content = 1;
        int seed = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change(shown);
            if (step.repaint) {
                ++content;
                ++seed;
                window.Paint(seed);
                reference.Paint(seed);
            }
            window.Record(shown, content, frame);
            reference.Record(shown, content, whole);
            retained.Present(window.renderer, LogicalWidth, LogicalHeight, SDL_PIXELFORMAT_RGB888, frame);
            window.End();
            reference.DrawWhole(whole);

            EXPECT_EQ(Differences(window.surface, reference.surface), 0);
            const RetainedFrame::Stats& stats = retained.LastStats();
            EXPECT_EQ(stats.whole, step.whole);
            EXPECT_EQ(stats.parts, step.parts);
            EXPECT_LE(stats.area, step.maxArea);
            if (!step.whole && step.parts == 0) {
                EXPECT_EQ(stats.commands, 0) << "an unchanged frame draws nothing";
            }
        }
        retained.Forget(window.renderer);
    }
}

TEST(RetainedFrameTest, AnotherLogicalScreenOrLostTexturesAreDrawnWhole) {
    Target window;
    RetainedFrame retained;
    DrawList frame;
    const Scene scene = {Fill(0, 0, LogicalWidth, LogicalHeight, Sky), Fill(10, 10, 50, 50, Red)};
    for (int logicalHeight : {LogicalHeight, LogicalHeight, LogicalHeight + 40}) {
        window.Record(scene, 1, frame);
        SDL_RenderSetLogicalSize(window.renderer, LogicalWidth, logicalHeight);
        retained.Present(window.renderer, LogicalWidth, logicalHeight, SDL_PIXELFORMAT_RGB888, frame);
    }
    EXPECT_TRUE(retained.LastStats().whole) << "another logical screen";
    window.Record(scene, 1, frame);
    retained.Invalidate();
    retained.Present(window.renderer, LogicalWidth, LogicalHeight + 40, SDL_PIXELFORMAT_RGB888, frame);
    EXPECT_TRUE(retained.LastStats().whole) << "after the renderer lost its textures";
    retained.Forget(window.renderer);
}

} // namespace
