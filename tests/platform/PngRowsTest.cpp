// Pictures read from their files a band of rows at a time into their textures: the very pixels the picture
// decoded whole gives, for every kind of PNG; and a file that breaks off midway leaves no half picture.

#include "platform/PngRows.h"
#include "platform/Sprite.h"
#include "platform/TextureSource.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// The meaning depends on the colour type. In a palette, Alpha gives the first half of the entries
// varying alphas, and OneColour clears entry 1. In other types, OneColour names one sample value
// as transparent, and Alpha adds nothing.
enum class Transparency { None, Alpha, OneColour };

struct Kind {
    const char* name;
    int type;  // PNG_COLOR_TYPE_...
    int depth; // bits a sample
    Transparency transparency = Transparency::None;
    bool interlaced = false;
    // Read in bands (else decoded whole).
    bool banded = true;
};

// A sample that changes from pixel to pixel and channel to channel, so that any slip shows.
unsigned Sample(int x, int y, int channel, int depth) {
    // For x and y of 5 and channel 0 this is 100 xor 25, which is 125; channel 1 gives 187 and
    // channel 2 gives 197.
    const unsigned value = static_cast<unsigned>((x * 7 + y * 13 + channel * 61) ^ (x * y + channel));
    // At 16 bits the product wraps at 32 bits and its upper half is kept, so both bytes of the
    // sample vary. At lower depths the low bits are enough: 125 at 2 bits becomes 1.
    return depth == 16 ? (value * 2654435761u) >> 16 : value & ((1u << depth) - 1);
}

// Writes a picture of the kind with libpng itself, which writes every kind there is.
void WritePng(const std::filesystem::path& path, const Kind& kind, int width, int height) {
    // The ASSERT below needs a function that returns void, and it leaves this helper alone, not
    // the test that called it.
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.depth,
                 kind.type, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;
    if (kind.type == PNG_COLOR_TYPE_PALETTE) {
        // A palette has as many entries as the depth can address: 2 at 1 bit, 16 at 4 bits, 256 at
        // 8 bits. The casts to a byte wrap, which keeps the colours varied.
        for (int i = 0; i < (1 << kind.depth); ++i) {
            palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                               static_cast<png_byte>(i * i)});
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparency == Transparency::Alpha) {
            // Fewer entries than colours: the others are opaque.
            for (std::size_t i = 0; i < palette.size() / 2; ++i) {
                alpha.push_back(static_cast<png_byte>(i * 29));
            }
        } else if (kind.transparency == Transparency::OneColour) {
            // With 1 bit there are just two entries, so the list is cut to the palette's size.
            // Entry 1 exists even then.
            alpha.assign(std::min<std::size_t>(palette.size(), 4), 255);
            alpha[1] = 0;
        }
        if (!alpha.empty()) {
            png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
        }
    } else if (kind.transparency == Transparency::OneColour) {
        png_color_16 colour{};
        // The transparent colour is taken from the pixel at 5, 5, so at least one pixel of the
        // picture matches it. For 8-bit RGB that is 125, 187, 197.
        colour.red = static_cast<png_uint_16>(Sample(5, 5, 0, kind.depth));
        colour.green = static_cast<png_uint_16>(Sample(5, 5, 1, kind.depth));
        colour.blue = static_cast<png_uint_16>(Sample(5, 5, 2, kind.depth));
        colour.gray = colour.red;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // The palette and transparency must be set before this call, since their chunks come ahead of
    // the pixels in the file.
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // All rows stay in memory because an interlaced picture is written in several passes over
    // them. The outer vector has its full size from the start, so the pointers collected below
    // stay valid.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        // The zeros matter: samples narrower than a byte are merged in with OR.
        row.assign(png_get_rowbytes(png, info), 0);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const unsigned value = Sample(x, y, c, kind.depth);
                const int at = x * channels + c;
                if (kind.depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[static_cast<std::size_t>(2 * at)] = static_cast<png_byte>(value >> 8);
                    row[static_cast<std::size_t>(2 * at + 1)] = static_cast<png_byte>(value);
                } else {
                    const int bit = at * kind.depth;
                    // Samples fill a byte from its high end. At 2 bits, sample 1 starts at bit 2
                    // and is shifted left by 8 - 2 - 2 = 4; at 8 bits the shift is 0.
                    row[static_cast<std::size_t>(bit / 8)] |=
                        static_cast<png_byte>(value << (8 - kind.depth - bit % 8));
                }
            }
        }
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// An offscreen software renderer that owns its target surface. The surface is declared first
// because members are initialised in that order and the renderer is created from it.
struct Renderer {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Renderer(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~Renderer() {
        // The order counts: TextureSource drops the renderer while it still exists, then the
        // renderer goes, and last the surface it draws on.
        TextureSource::ForgetRenderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A copy would destroy the same renderer and surface a second time.
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The texture's pixels, read back after copying it unblended; empty for no texture.
    std::vector<Uint8> Pixels(SDL_Texture* texture) const {
        if (texture == nullptr) {
            return {};
        }
        // An unusual colour, so that pixels the copy failed to cover would stand out from the
        // expected ones.
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
        SDL_RenderClear(renderer);
        // With blending on, translucent pixels would mix with the cleared background and the
        // texture's own alpha could not be read back. Blending is switched on again after the
        // copy.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        // Null rectangles stretch the whole texture over the whole target, so this is pixel for
        // pixel only when both have the same size. The tests create the renderer with the
        // picture's width and height.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        std::vector<Uint8> pixels(static_cast<std::size_t>(surface->w) *
                                  static_cast<std::size_t>(surface->h) * 4);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), surface->w * 4),
            0);
        return pixels;
    }
};

// The picture decoded whole, as it is without bands.
std::shared_ptr<TextureSource> DecodedWhole(const std::filesystem::path& path, int width, int height) {
    // The loader owns its copy of the path, because it can run after this function has returned.
    return std::make_shared<TextureSource>(
        width, height, [path = path.string()] { return IMG_Load(path.c_str()); }, path.generic_string());
}

} // namespace

// Several bands each (a band is 256 KiB of RGBA rows), and an odd width; every kind of PNG there is.
TEST(PngRows, EveryKindOfPictureReadInBandsHasThePixelsOfThePictureDecodedWhole) {
    // A row takes 301 * 4 = 1204 bytes, so a band holds about 217 rows and 700 rows need four
    // bands. The odd width also leaves the last byte of a row partly filled at 1, 2 and 4 bits.
    constexpr int W = 301;
    constexpr int H = 700;
    // The entries that end in false are read whole: RGB with a transparent colour, and both
    // interlaced pictures, whose rows are not complete until the last pass.
    const Kind kinds[] = {
        {"RGB", PNG_COLOR_TYPE_RGB, 8},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"gray", PNG_COLOR_TYPE_GRAY, 8},
        {"gray, 2 bits", PNG_COLOR_TYPE_GRAY, 2},
        {"gray, 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"gray and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette with translucent colours", PNG_COLOR_TYPE_PALETTE, 8, Transparency::Alpha},
        {"palette with one transparent colour", PNG_COLOR_TYPE_PALETTE, 8, Transparency::OneColour},
        {"palette, 1 bit, one transparent colour", PNG_COLOR_TYPE_PALETTE, 1, Transparency::OneColour},
        {"RGB with one transparent colour", PNG_COLOR_TYPE_RGB, 8, Transparency::OneColour, false, false},
        {"interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, Transparency::None, true, false},
        {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, Transparency::Alpha, true, false},
    };
    TestSupport::TempDir dir;
    Renderer renderer(W, H);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto path = dir.Path() / "picture.png";
        WritePng(path, kind, W, H);
        // Checks which way the file is read, because the pixel comparison below would pass just as
        // well if a picture were decoded whole by mistake.
        EXPECT_EQ(OpenPngRows(path.string()) != nullptr, kind.banded) << "read in bands";
        auto sprite = Sprite::LoadFile(path);
        auto whole = DecodedWhole(path, W, H);
        for (TextureVariant variant : {TextureVariant::Normal, TextureVariant::Grayscale}) {
            SCOPED_TRACE(variant == TextureVariant::Normal ? "normal" : "grayscale");
            const std::vector<Uint8> expected =
                renderer.Pixels(whole->TextureFor(renderer.renderer, variant));
            // Two missing textures would both give empty lists and compare as equal, so the
            // reference must have pixels first.
            ASSERT_FALSE(expected.empty());
            const std::vector<Uint8> got =
                renderer.Pixels(sprite->Texture().TextureFor(renderer.renderer, variant));
            ASSERT_EQ(got.size(), expected.size());
            // Counting keeps a failure to one number; comparing the vectors directly could print
            // much of their 842800 bytes.
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                wrong += got[i] != expected[i] ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0u) << "bytes that differ from the picture decoded whole";
        }
    }
}

// A file cut short: early in its pixels, and after the first bands were read into the texture.
TEST(PngRows, APictureThatBreaksOffMidwayIsAnErrorNamingItAndStaysBlank) {
    constexpr int W = 301;
    constexpr int H = 700;
    TestSupport::TempDir dir;
    Renderer renderer(W, H);
    const Kind rgba{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8};
    for (const double kept : {0.1, 0.7}) {
        SCOPED_TRACE(kept);
        const auto path = dir.Path() / "cut.png";
        WritePng(path, rgba, W, H);
        const auto size = std::filesystem::file_size(path);
        // The size is computed as a double and cut down to whole bytes, so a tenth or seven tenths
        // of the file remains.
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * kept));
        ASSERT_NE(OpenPngRows(path.string()), nullptr) << "its header is whole: read in bands";
        auto sprite = Sprite::LoadFile(path);
        auto whole = DecodedWhole(path, W, H);
        // Capturing starts after the sprite is loaded, so the lines counted below come from asking
        // for textures.
        TestSupport::ConsoleCapture console;
        EXPECT_EQ(whole->TextureFor(renderer.renderer, TextureVariant::Normal), nullptr);
        // Normal is asked for twice, with Grayscale between, to show that the failure is
        // remembered: three requests to the sprite give one line, and the whole picture gives the
        // other.
        for (TextureVariant variant :
             {TextureVariant::Normal, TextureVariant::Grayscale, TextureVariant::Normal}) {
            EXPECT_EQ(sprite->Texture().TextureFor(renderer.renderer, variant), nullptr) << "no half picture";
        }
        ASSERT_EQ(console.Lines().size(), 2u) << "one line each, not one a frame";
        for (const auto& line : console.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Error);
            // Searching backwards from position 0 can match at the start alone, so this tests for
            // a prefix; the reason after it is left open.
            EXPECT_EQ(line.text.rfind("Sprite '" + path.generic_string() + "': cannot read the picture: ", 0),
                      0u)
                << line.text;
        }
        // The count is taken once a frame has been marked as drawn, so a texture held over from
        // the failed reads would still show in it.
        TextureSource::FrameDrawn(renderer.renderer);
        EXPECT_EQ(TextureSource::FileTextureBytes(renderer.renderer), 0u) << "nothing kept of it";
    }
}
