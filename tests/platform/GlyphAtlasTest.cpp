// A glyph atlas keeps no pixels of its own: a glyph added is written into the textures that hold the atlas,
// and a texture made whole (on another renderer, or once the atlas grew) is drawn again from the font. Either
// way a texture holds exactly what drawing every glyph at once gives, in both variants.

#include "platform/Font.h"
#include "platform/TextureSource.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr int Side = 1024;

// A software renderer on a surface with alpha, which a texture copied unblended shows byte for byte.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() {
        TextureSource::ForgetRenderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // The pixels of the atlas's texture on this renderer, row by row.
    std::vector<Uint32> Pixels(TextureSource& atlas, TextureVariant variant) const {
        SDL_Texture* texture = atlas.TextureFor(renderer, variant);
        EXPECT_NE(texture, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect area{0, 0, atlas.Width(), atlas.Height()};
        SDL_RenderCopy(renderer, texture, nullptr, &area);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderPresent(renderer);
        std::vector<Uint32> pixels;
        for (int y = 0; y < area.h; ++y) {
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
            pixels.insert(pixels.end(), row, row + area.w);
        }
        return pixels;
    }
};

TEST(GlyphAtlasTest, GlyphsWrittenIntoATextureGiveTheAtlasDrawnWhole) {
    auto font = Font::LoadFile(TestSupport::AssetsDir() / "Fonts" / "NotoSans-Regular.ttf");
    GlyphAtlas& atlas = font->Atlas(40);
    TextureSource& pixels = atlas.Texture();
    const int firstHeight = pixels.Height();
    Target early;
    auto add = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c) {
            ASSERT_NE(atlas.Get(c), nullptr);
        }
    };

    add(U'A', U'B');
    SDL_Texture* first = pixels.TextureFor(early.renderer, TextureVariant::Normal);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(pixels.TextureFor(early.renderer, TextureVariant::Grayscale), nullptr);
    add(U'C', U'G');
    EXPECT_EQ(pixels.Height(), firstHeight) << "these glyphs fit";
    EXPECT_EQ(pixels.TextureFor(early.renderer, TextureVariant::Normal), first)
        << "a glyph added is written into the texture, which is not made again";
    // Enough glyphs to grow the atlas, and more after it grew.
    add(U'H', U'~');
    add(U'\u00c0', U'\u00ff');
    ASSERT_GT(pixels.Height(), firstHeight);
    ASSERT_LE(pixels.Height(), Side);
    (void)pixels.TextureFor(early.renderer, TextureVariant::Normal);
    (void)pixels.TextureFor(early.renderer, TextureVariant::Grayscale);
    add(U'\u0100', U'\u0130');

    Target fresh;
    for (const TextureVariant variant : {TextureVariant::Normal, TextureVariant::Grayscale}) {
        SCOPED_TRACE(variant == TextureVariant::Normal ? "normal" : "grayscale");
        const std::vector<Uint32> written = early.Pixels(pixels, variant);
        const std::vector<Uint32> whole = fresh.Pixels(pixels, variant);
        ASSERT_EQ(written.size(), whole.size());
        long differ = 0;
        long inked = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            differ += written[i] != whole[i] ? 1 : 0;
            inked += (whole[i] >> 24) != 0 ? 1 : 0; // RGBA32's alpha is its last byte: the top of the word
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(inked, 20000) << "the glyphs are in the atlas";
    }
    TextureSource::FrameDrawn(early.renderer);
}

} // namespace
