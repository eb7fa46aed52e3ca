// Pictures from files that settle in one place smaller than they are: kept at their drawn size, with the
// very pixels that scaling them every frame gives, on a screen drawn 1:1 and on one scaled into its window.

#include "platform/Painter.h"
#include "platform/Sprite.h"
#include "platform/TextureSource.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Platform;

namespace {

// A picture with colour and alpha changing from pixel to pixel, so that any change in sampling shows.
void WritePicture(const std::filesystem::path& path, int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[4 * x] = static_cast<Uint8>(x * 5 + y);
            row[4 * x + 1] = static_cast<Uint8>(y * 3);
            row[4 * x + 2] = static_cast<Uint8>((x ^ y) * 7);
            row[4 * x + 3] = opaque ? 255 : static_cast<Uint8>((x * 11 + y * 13) % 256);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
    SDL_FreeSurface(s);
}

struct Window {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Window(int w, int h, int logicalW, int logicalH)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        if (logicalW > 0) {
            SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Window() {
        TextureSource::ForgetRenderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] std::vector<Uint8> Pixels() const {
        std::vector<Uint8> pixels(static_cast<std::size_t>(surface->pitch) * surface->h);
        std::memcpy(pixels.data(), surface->pixels, pixels.size());
        return pixels;
    }
};

struct Drawing {
    Sprite* sprite;
    float x, y, w, h; // bottom-left corner and size, logical pixels
    Color color;
};

void DrawFrame(Window& window, int logicalW, int logicalH, const std::vector<Drawing>& drawings) {
    Painter painter;
    painter.Begin(window.renderer, logicalW, logicalH);
    painter.Clear(Color(0.2f, 0.3f, 0.4f, 1));
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const Drawing& d : drawings) {
        const Vector2 corners[4] = {{d.x, d.y}, {d.x, d.y + d.h}, {d.x + d.w, d.y + d.h}, {d.x + d.w, d.y}};
        painter.Quad(&d.sprite->Texture(), TextureVariant::Normal, corners, uv, d.color);
    }
    painter.Flush();
    TextureSource::FrameDrawn(window.renderer);
}

TEST(DrawnSize, APictureSettledInOnePlaceIsKeptAtItsDrawnSizeWithTheSamePixels) {
    TestSupport::TempDir dir;
    // Large enough to be kept at its drawn size from its first frame.
    WritePicture(dir.Path() / "background.png", 600, 440, true);
    WritePicture(dir.Path() / "tile.png", 64, 64, false);
    auto background = Sprite::LoadFile(dir.Path() / "background.png");
    auto tile = Sprite::LoadFile(dir.Path() / "tile.png");
    WritePicture(dir.Path() / "side.png", 64, 64, false);
    auto sideTile = Sprite::LoadFile(dir.Path() / "side.png");

    struct Screen {
        const char* name;
        int width, height, logicalW, logicalH;
    };
    for (const Screen& screen :
         {Screen{"drawn 1:1", 200, 100, 0, 0}, Screen{"scaled into the window", 171, 80, 300, 141},
          Screen{"scaled, with bars left and right", 240, 80, 300, 141}}) {
        SCOPED_TRACE(screen.name);
        Window window(screen.width, screen.height, screen.logicalW, screen.logicalH);
        const int w = screen.logicalW > 0 ? screen.logicalW : screen.width;
        const int h = screen.logicalH > 0 ? screen.logicalH : screen.height;
        // The background covering the screen, past its left and right edges, a tile at rest at full opacity
        // and one at partial opacity, tinted, and a tile that grows every frame.
        auto frame = [&](Window& into, int n) {
            const float grow = 20.0f + static_cast<float>(n);
            DrawFrame(into, w, h,
                      {{background.get(), -3, 0, static_cast<float>(w + 6), static_cast<float>(h),
                        Color(1, 1, 1, 1)},
                       {tile.get(), 13, 9, 37, 37, Color(1, 1, 1, 1)},
                       {sideTile.get(), 150, 40, 41, 40, Color(1, 0.8f, 0.6f, 0.5f)},
                       {tile.get(), 60, 30, grow, grow, Color(1, 1, 1, 1)}});
        };
        for (int n = 0; n < 8; ++n) {
            frame(window, n);
            // The same frame with every picture scaled.
            Window scaled(screen.width, screen.height, screen.logicalW, screen.logicalH);
            TextureSource::KeepDrawnSizes(false);
            frame(scaled, n);
            TextureSource::KeepDrawnSizes(true);
            EXPECT_EQ(window.Pixels(), scaled.Pixels()) << "frame " << n;
        }
        // The background and the resting tile at their drawn sizes, the full-size background let go; the
        // growing tile keeps the full-size tile.
        const std::size_t bytes = TextureSource::FileTextureBytes(window.renderer);
        EXPECT_LT(bytes, std::size_t{600} * 440 * 4 / 2) << "less than half the full-size background alone";
        EXPECT_GE(bytes, std::size_t{64} * 64 * 4) << "the full-size tile, for the one that grows";
    }
}

// Pieces that meet on whole logical pixels (the cells of a 9-slice panel) meet in the window too when the
// screen is scaled into it: SDL's software renderer cuts each scaled corner and size to whole pixels on its
// own, which left a column or row undrawn between some neighbours.
TEST(DrawnSize, PiecesMeetingOnALogicalPixelLeaveNoGapInAScaledWindow) {
    struct Scale {
        int width, height, logicalW, logicalH;
    };
    for (const Scale scale :
         {Scale{1340, 620, 2340, 1083}, Scale{800, 480, 1337, 802}, Scale{600, 440, 600, 440}}) {
        SCOPED_TRACE(testing::Message() << scale.width << "x" << scale.height << " showing " << scale.logicalW
                                        << "x" << scale.logicalH);
        Window window(scale.width, scale.height, scale.logicalW, scale.logicalH);
        Painter painter;
        painter.Begin(window.renderer, scale.logicalW, scale.logicalH);
        painter.Clear(Color(0, 0, 0, 1));
        const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        // Strips of 1 to 9 logical pixels across the screen and up it, each ending where the next begins.
        auto strip = [&](float x0, float y0, float x1, float y1) {
            const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            painter.Quad(nullptr, TextureVariant::Normal, corners, uv, Color(1, 1, 1, 1));
        };
        const auto w = static_cast<float>(scale.logicalW);
        const auto h = static_cast<float>(scale.logicalH);
        for (int x = 0, n = 0; x < scale.logicalW; x += 1 + n % 9, ++n) {
            strip(static_cast<float>(x), 0, std::min(static_cast<float>(x + 1 + n % 9), w), h / 2);
        }
        for (int y = 0, n = 0; y < scale.logicalH; y += 1 + n % 9, ++n) {
            strip(w / 2, static_cast<float>(y), w, std::min(static_cast<float>(y + 1 + n % 9), h));
        }
        painter.Flush();
        SDL_RenderPresent(window.renderer);
        const std::vector<Uint8> pixels = window.Pixels();
        auto white = [&](int x, int y) {
            const Uint8* p = pixels.data() + static_cast<std::size_t>(y) * window.surface->pitch + 4 * x;
            return p[0] == 255 && p[1] == 255 && p[2] == 255;
        };
        // Across the lower half and up the right half; a letterbox bar is under 2 pixels wide.
        int gaps = 0;
        for (int x = 2; x < scale.width - 2; ++x) {
            gaps += white(x, scale.height * 3 / 4) ? 0 : 1;
        }
        for (int y = 2; y < scale.height - 2; ++y) {
            gaps += white(scale.width * 3 / 4, y) ? 0 : 1;
        }
        EXPECT_EQ(gaps, 0);
    }
}

} // namespace
