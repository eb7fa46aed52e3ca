// Sprites and fonts from files and through the asset store, with clear errors for bad files.

#include "platform/Assets.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/PlatformTypes.h"
#include "platform/Sprite.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Writes an opaque red picture of w by h pixels. A failing ASSERT returns from this helper only:
// the test counts as failed, but its caller goes on without the file.
void WritePng(const std::filesystem::path& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be loaded at once. A file already there is replaced.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Gives the text of the error a load throws, or an empty string if the picture loads, so a test
// that expects an error fails on the empty text. Only std::runtime_error is caught; an exception
// of another type leaves the helper and fails the test.
std::string LoadError(const std::filesystem::path& file) {
    try {
        (void)Sprite::LoadFile(file);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(SpriteFile, SidecarGivesPixelsPerUnitBorderAndPivot) {
    auto panel = Sprite::LoadFile(TestSupport::AssetsDir() / "Sprites/UI/Panel_Blue.png");
    // The order is left, bottom, right, top, the same as in the sidecar's "border" array.
    EXPECT_EQ(panel->Border(), Vector4(56, 64, 56, 56));
    EXPECT_FLOAT_EQ(panel->PixelsPerUnit(), 100);
    auto back = Sprite::LoadFile(TestSupport::AssetsDir() / "Sprites/Tiles/Back.png");
    EXPECT_EQ(back->Pivot(), Vector2(0.5f, 0.5f)) << "defaults without a sidecar";
    EXPECT_EQ(back->WorldSize(), Vector2(2.56f, 2.56f));

    TestSupport::TempDir dir;
    WritePng(dir.Path() / "a.png", 50, 20);
    // The sidecar's name is the picture's whole file name, extension included, plus ".meta.json".
    WriteText(dir.Path() / "a.png.meta.json", R"({"pixelsPerUnit": 10, "pivot": [0, 1]})");
    auto a = Sprite::LoadFile(dir.Path() / "a.png");
    // Pixels divided by pixels per unit: 50 / 10 = 5 wide and 20 / 10 = 2 high.
    EXPECT_EQ(a->WorldSize(), Vector2(5, 2));
    EXPECT_EQ(a->Pivot(), Vector2(0, 1));
}

TEST(SpriteFile, BadFilesAreErrorsNamingTheFileAndTheFault) {
    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        const char* meta; // nullptr: no sidecar
        bool png;
        const char* expected;
    };
    // The pictures made for these cases are 40x40. The border of border.png takes 30 from the left
    // and 30 from the right, 60 of 40 pixels, so each number is valid alone and only their sum is
    // too large.
    const Case cases[] = {
        {"missing.png", nullptr, false, "cannot read the picture"},
        {"text.png", nullptr, false, "cannot read the picture"},
        {"json.png", "{not json", true, "malformed JSON"},
        {"border.png", R"({"border": [30, 0, 30, 0]})", true, "border does not fit the picture"},
        {"short.png", R"({"border": [1, 2]})", true, "border must be [left, bottom, right, top]"},
        {"ppu.png", R"({"pixelsPerUnit": 0})", true, "pixelsPerUnit must be positive"},
        {"pivot.png", R"({"pivot": "middle"})", true, "pivot must be [x, y]"},
    };
    // Of the two cases without a PNG, only text.png gets a file; missing.png stays absent, and
    // both must end in the same kind of error.
    WriteText(dir.Path() / "text.png", "not a picture");
    for (const Case& c : cases) {
        if (c.png) {
            WritePng(dir.Path() / c.name, 40, 40);
        }
        if (c.meta != nullptr) {
            WriteText(dir.Path() / (std::string(c.name) + ".meta.json"), c.meta);
        }
        const std::string error = LoadError(dir.Path() / c.name);
        // The file name and the fault are looked for separately, so the wording around them may
        // change without breaking the test.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

namespace {

// A file of a few dozen bytes whose PNG header claims a picture of the given size.
void WriteClaimedPng(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is passed because the text starts with zero bytes, which would otherwise end it
    // at once. 0x0d is the length of the header chunk's data: 13 bytes, made of 4 for the width, 4
    // for the height and the 5 appended below.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h}) {
        // PNG stores numbers with the highest byte first: 8193 is 0x2001 and becomes 00 00 20 01.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    // 8 bits a channel, colour type 6 (RGBA), then the standard compression and filter methods and
    // no interlacing. The zeros behind it hold no picture data, so only the header can be read
    // from this file.
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// The size in a picture's header is checked before the picture is decoded: a small file must not make the
// game allocate gigabytes for the picture it claims.
TEST(SpriteFile, PicturesBeyondTheLimitsAreRefusedBeforeAnythingIsDecoded) {
    TestSupport::TempDir dir;
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
    };
    // Each case breaks the limits in its own way: 8193x1 is one pixel too wide, 5000x5000 has
    // allowed sides but 25000000 pixels, and 0x10 has an empty side. 60000 * 60000 = 3600000000
    // does not fit a signed 32-bit number, and 0xFFFFFFFF would turn into -1 as one, so a check
    // done in int could let them through.
    for (const Case& c : {Case{60000, 60000}, Case{8193, 1}, Case{1, 70000}, Case{5000, 5000}, Case{0, 10},
                          Case{0xFFFFFFFF, 0xFFFFFFFF}}) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        WriteClaimedPng(dir.Path() / "claim.png", c.width, c.height);
        // The whole message is compared, so the size must be printed unsigned: the last case reads
        // 4294967295x4294967295.
        EXPECT_EQ(LoadError(dir.Path() / "claim.png"),
                  "Sprite '" + (dir.Path() / "claim.png").generic_string() + "': the picture is " + size +
                      " pixels; a picture has 1 to 8192 pixels a side and at most 16777216 pixels");
    }
    // Another format under the name of a PNG is not decoded either.
    SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // A valid picture in itself, so only the check of the format can refuse it.
    ASSERT_EQ(SDL_SaveBMP(bmp, (dir.Path() / "bmp.png").string().c_str()), 0);
    SDL_FreeSurface(bmp);
    EXPECT_NE(LoadError(dir.Path() / "bmp.png").find("': cannot read the picture: it is not a PNG file"),
              std::string::npos);
    // The largest that is allowed loads.
    WritePng(dir.Path() / "wide.png", 8192, 2048);
    // 8192 * 2048 = 16777216: the side and the pixel count are both exactly at their limits.
    EXPECT_EQ(Sprite::LoadFile(dir.Path() / "wide.png")->Width(), 8192.0f);
}

// A picture from a file costs nothing until it is drawn, and only its textures once drawn: it is decoded for
// each renderer that first needs it and let go again. A file that changed under the running game is a clear
// error once, and the picture stays blank.
TEST(SpriteFile, APictureIsDecodedWhenARendererFirstNeedsItAndLetGoOnceUploaded) {
    TestSupport::TempDir dir;
    struct Renderer {
        // The surface must be declared before the renderer, since members are initialised in that
        // order and the software renderer draws into it.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ~Renderer() {
            // The textures are forgotten while their renderer still exists, because SDL destroys a
            // renderer's textures along with it. The surface goes last, as the renderer's target.
            TextureSource::ForgetRenderer(renderer);
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    };
    WritePng(dir.Path() / "a.png", 30, 20);
    auto sprite = Sprite::LoadFile(dir.Path() / "a.png");
    TextureSource& pixels = sprite->Texture();
    EXPECT_EQ(pixels.Surface(), nullptr) << "nothing is decoded before a renderer needs it";
    // The size is known without any decoded pixels, from the header read at load.
    EXPECT_EQ(pixels.Width(), 30);
    EXPECT_EQ(pixels.Height(), 20);
    Renderer first;
    Renderer second;
    // An SDL texture belongs to the renderer it was made with, so the second renderer cannot use
    // the first one's. With two variants each, the file has to serve four requests, and no pixels
    // may stay behind after any of them.
    for (SDL_Renderer* renderer : {first.renderer, second.renderer}) {
        for (TextureVariant variant : {TextureVariant::Normal, TextureVariant::Grayscale}) {
            SDL_Texture* texture = pixels.TextureFor(renderer, variant);
            ASSERT_NE(texture, nullptr);
            int w = 0;
            int h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            EXPECT_EQ(w, 30);
            EXPECT_EQ(h, 20);
            EXPECT_EQ(pixels.Surface(), nullptr) << "let go once uploaded";
        }
    }

    // One way in which a file changes between the load, which succeeds, and the first draw, which
    // must fail.
    struct Change {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
        const char* error;
    };
    for (const Change& change : {
             // The first 60 bytes still hold the signature and the header chunk, 8 + 25 = 33
             // bytes, so the size can be read while the picture data is cut short.
             Change{"cut off", [](const auto& path) { std::filesystem::resize_file(path, 60); },
                    "cannot read the picture: "},
             Change{"another size", [](const auto& path) { WritePng(path, 31, 20); },
                    "cannot read the picture: it is 31x20 pixels, not 30x20 as its header said"},
             Change{"gone", [](const auto& path) { std::filesystem::remove(path); },
                    "cannot read the picture: "},
         }) {
        SCOPED_TRACE(change.name);
        // Written anew for each case, since the case before has spoilt or removed the file.
        WritePng(dir.Path() / "b.png", 30, 20);
        auto changed = Sprite::LoadFile(dir.Path() / "b.png");
        change.write(dir.Path() / "b.png");
        // Capturing starts after the load and the change, so the lines counted below come from the
        // two draws alone.
        TestSupport::ConsoleCapture console;
        EXPECT_EQ(changed->Texture().TextureFor(first.renderer, TextureVariant::Normal), nullptr);
        // The second request must remember the failure: it gives null again without another line
        // in the console.
        EXPECT_EQ(changed->Texture().TextureFor(first.renderer, TextureVariant::Normal), nullptr);
        // An ASSERT, because the checks below read the first line and must not run without one.
        ASSERT_EQ(console.Lines().size(), 1u) << "one line, not one a frame";
        EXPECT_EQ(console.Lines()[0].level, LogLevel::Error);
        const std::string expected =
            "Sprite '" + (dir.Path() / "b.png").generic_string() + "': " + change.error;
        // rfind from position 0 asks whether the line starts with the expected text. Two of the
        // cases end in an open "cannot read the picture: ", after which the reason may be worded
        // in any way.
        EXPECT_EQ(console.Lines()[0].text.rfind(expected, 0), 0u) << console.Lines()[0].text;
    }
}

// An opaque picture decodes as 24-bit pixels, which are converted a band of rows at a time on their way to
// the texture: a picture of several bands must come out as the whole picture converted at once.
TEST(SpriteFile, AnOpaquePictureIsUploadedAsItsPixelsConvertedWhole) {
    TestSupport::TempDir dir;
    constexpr int W = 300;
    constexpr int H = 700;
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, W, H, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < H; ++y) {
        // Rows are found through the pitch, since a surface may pad them beyond 300 * 3 = 900
        // bytes.
        auto* row = static_cast<Uint8*>(made->pixels) + y * made->pitch;
        for (int x = 0; x < W; ++x) {
            // The casts wrap at 256, so column 299 has red 43. Neighbouring rows and columns
            // always differ, so a row that ends up one place off shows as wrong pixels.
            row[3 * x] = static_cast<Uint8>(x);
            row[3 * x + 1] = static_cast<Uint8>(y);
            row[3 * x + 2] = static_cast<Uint8>(x * 7 + y * 3);
        }
    }
    const auto path = dir.Path() / "opaque.png";
    ASSERT_EQ(IMG_SavePNG(made, path.string().c_str()), 0);
    SDL_FreeSurface(made);
    // The reference is decoded and converted here without the sprite code, so it can serve as an
    // independent answer.
    SDL_Surface* decoded = IMG_Load(path.string().c_str());
    ASSERT_NE(decoded, nullptr);
    // If the decoder gave 32-bit pixels, the conversion in bands would not be tested and the test
    // would pass without meaning anything.
    ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_RGB24) << "the case of the bands";
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);

    // The target has the picture's own size, so drawing over all of it copies pixel to pixel
    // without scaling.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    auto sprite = Sprite::LoadFile(path);
    for (TextureVariant variant : {TextureVariant::Normal, TextureVariant::Grayscale}) {
        SCOPED_TRACE(variant == TextureVariant::Normal ? "normal" : "grayscale");
        SDL_Texture* texture = sprite->Texture().TextureFor(renderer, variant);
        ASSERT_NE(texture, nullptr);
        // Without blending the target receives the texture's bytes as they are, alpha included.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        // SDL may queue drawing commands; presenting carries them out before the target's pixels
        // are read directly.
        SDL_RenderPresent(renderer);
        // Wrong pixels are counted, not checked one by one, so a failure gives one message instead
        // of up to 210000.
        int wrong = 0;
        for (int y = 0; y < H; ++y) {
            const auto* want = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
            const auto* got = static_cast<const Uint8*>(target->pixels) + y * target->pitch;
            for (int x = 0; x < W; ++x, want += 4, got += 4) {
                // RGBA32 means the bytes R, G, B, A in memory on any machine, so the channels can
                // be taken by index.
                Uint8 pixel[4] = {want[0], want[1], want[2], want[3]};
                if (variant == TextureVariant::Grayscale) {
                    // The weights add up to 1 and the 0.5 rounds to nearest: (100, 50, 200) gives
                    // 29.9 + 29.35 + 22.8 + 0.5 = 82.55, stored as 82. White gives 255.5, which
                    // min holds at 255. Alpha is left alone.
                    const auto luma = static_cast<Uint8>(
                        std::min(255.0f, 0.299f * want[0] + 0.587f * want[1] + 0.114f * want[2] + 0.5f));
                    pixel[0] = pixel[1] = pixel[2] = luma;
                }
                wrong += std::memcmp(pixel, got, 4) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the picture converted whole";
    }
    TextureSource::ForgetRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_FreeSurface(expected);
}

// Frames in which some pictures are drawn: idle textures of pictures from files beyond the budget go, the
// largest first; those drawn in the last two frames and generated pictures stay; one let go comes back.
TEST(SpriteFile, IdlePicturesOverTheBudgetAreLetGoLargestFirstAndDecodedAgainWhenDrawn) {
    TestSupport::TempDir dir;
    WritePng(dir.Path() / "large.png", 64, 64);
    WritePng(dir.Path() / "middle.png", 32, 32);
    WritePng(dir.Path() / "small.png", 16, 16);
    auto large = Sprite::LoadFile(dir.Path() / "large.png");
    auto middle = Sprite::LoadFile(dir.Path() / "middle.png");
    auto small = Sprite::LoadFile(dir.Path() / "small.png");
    // Pixels handed over, not read from a file: their 65536 bytes are in none of the totals
    // expected below.
    auto generated =
        Sprite::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32));
    // Four bytes a pixel: 16384, 4096 and 1024 bytes.
    constexpr std::size_t Large = 64 * 64 * 4;
    constexpr std::size_t Middle = 32 * 32 * 4;
    constexpr std::size_t Small = 16 * 16 * 4;

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    // The budget is shared by the whole process, so the old value is kept and put back at the end
    // for the tests that follow.
    const std::size_t budget = TextureSource::Budget();
    // 5120 bytes: room for the middle and the small picture together, but never for the large one.
    TextureSource::SetBudget(Middle + Small);
    // Plays one frame: asks for the texture of each drawn sprite, ends the frame, which is when
    // idle textures may go, and returns the bytes still held for pictures from files.
    auto frame = [&](std::initializer_list<Sprite*> drawn) {
        for (Sprite* sprite : drawn) {
            EXPECT_NE(sprite->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr);
        }
        TextureSource::FrameDrawn(renderer);
        return TextureSource::FileTextureBytes(renderer);
    };
    // Receives the number of the upload, to be compared with the one after the picture has been
    // let go and decoded again. This request comes before the first frame ends, so the middle
    // picture counts as drawn in that frame.
    std::uint64_t before = 0;
    (void)middle->Texture().TextureFor(renderer, TextureVariant::Normal, &before);
    EXPECT_EQ(frame({large.get(), small.get(), generated.get()}), Large + Middle + Small)
        << "what a frame draws stays, over the budget too";
    EXPECT_EQ(frame({small.get()}), Large + Middle + Small) << "drawn the frame before";
    // Large and middle are both idle now. Dropping the large one brings 21504 bytes down to 5120,
    // which is the budget, so the middle one stays although it is idle too.
    EXPECT_EQ(frame({small.get()}), Middle + Small) << "the largest idle one goes, as far as the budget asks";
    EXPECT_EQ(frame({small.get()}), Middle + Small);

    // Requested between frames: room is made at the upload itself, without waiting for the frame
    // to end.
    ASSERT_NE(large->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr) << "decoded again";
    EXPECT_EQ(TextureSource::FileTextureBytes(renderer), Large + Small)
        << "the idle middle one made room before the large one came back; the small one was drawn the frame "
           "before";
    std::uint64_t after = 0;
    ASSERT_NE(middle->Texture().TextureFor(renderer, TextureVariant::Normal, &after), nullptr);
    // The texture's address would not do for this comparison, since a new texture may get the
    // memory of the old one.
    EXPECT_NE(after, before) << "a new upload, which a retained frame must not take for the old one";
    // Last drawn in the first frame, so it has long been idle here.
    SDL_Texture* kept = generated->Texture().TextureFor(renderer, TextureVariant::Normal);
    EXPECT_NE(kept, nullptr) << "generated pixels are never let go: nothing could make them again";

    TextureSource::SetBudget(budget);
    TextureSource::ForgetRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A large picture's upload is the peak of a screen's opening: before it, every texture that was not drawn in
// the last two frames and can be made again goes, within the budget too (pictures from files, pixels a
// program makes); what the last frames drew stays, and what went comes back with the same pixels.
TEST(SpriteFile, BeforeALargePictureIsUploadedEveryIdleTextureThatCanBeMadeAgainGoes) {
    TestSupport::TempDir dir;
    WritePng(dir.Path() / "small.png", 16, 16);
    WritePng(dir.Path() / "recent.png", 16, 16);
    // 512 * 512 * 4 = 1048576 bytes must reach the threshold for large uploads; below it nothing
    // would be cleared out and the checks further down would be about nothing.
    ASSERT_GE(std::size_t{512} * 512 * 4, TextureSource::EagerBytes);
    WritePng(dir.Path() / "large.png", 512, 512);
    auto small = Sprite::LoadFile(dir.Path() / "small.png");
    auto recent = Sprite::LoadFile(dir.Path() / "recent.png");
    auto large = Sprite::LoadFile(dir.Path() / "large.png");
    // Made by a program, as a glyph atlas is: its pixels can be made again.
    int made = 0;
    TextureSource program(
        8, 8,
        [&made] {
            ++made;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 40));
            return s;
        },
        "a made picture", TextureSource::Origin::Program);
    auto kept = Sprite::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    // Draws the texture's first 8x8 pixels unscaled and reads back the top left one, enough to
    // tell whether a picture of one colour came back the same.
    auto pixelsOf = [&](SDL_Texture* texture) {
        SDL_Rect area{0, 0, 8, 8};
        SDL_RenderCopy(renderer, texture, &area, &area);
        Uint32 pixel = 0;
        const SDL_Rect corner{0, 0, 1, 1};
        // The pitch is the size of a single pixel, because the area read is one pixel in one row.
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel);
        return pixel;
    };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_Texture* programTexture = program.TextureFor(renderer, TextureVariant::Normal);
    // The made picture has alpha 40; with blending, the pixel read back would depend on what the
    // target held before.
    SDL_SetTextureBlendMode(programTexture, SDL_BLENDMODE_NONE);
    const Uint32 programPixel = pixelsOf(programTexture);
    ASSERT_NE(small->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr);
    ASSERT_NE(kept->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr);
    // The small, the kept and the program's picture were last asked for before the first of these
    // frames, so after three of them they are idle. The recent one is drawn in each.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NE(recent->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr);
        TextureSource::FrameDrawn(renderer);
    }
    constexpr std::size_t Small = 16 * 16 * 4;
    // The small and the recent picture, 2 * 1024 bytes; the program's picture and the kept one are
    // not from files and do not count.
    EXPECT_EQ(TextureSource::FileTextureBytes(renderer), 2 * Small)
        << "within the budget, the idle one stays";

    ASSERT_NE(large->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr);
    EXPECT_EQ(TextureSource::FileTextureBytes(renderer), Small + std::size_t{512} * 512 * 4)
        << "the idle picture went, the one drawn in the last frame stayed";
    // Being let go does not make the pixels again; only the next request does.
    EXPECT_EQ(made, 1);
    SDL_Texture* again = program.TextureFor(renderer, TextureVariant::Normal);
    EXPECT_EQ(made, 2) << "the idle made picture went too, and is made again";
    // Set again because a blend mode belongs to a texture, and this one is new.
    SDL_SetTextureBlendMode(again, SDL_BLENDMODE_NONE);
    EXPECT_EQ(pixelsOf(again), programPixel);
    int width = 0;
    EXPECT_EQ(SDL_QueryTexture(kept->Texture().TextureFor(renderer, TextureVariant::Normal), nullptr, nullptr,
                               &width, nullptr),
              0)
        << "pixels handed over stay: nothing could make them again";
    EXPECT_EQ(width, 8);

    // The sources live on until the end of the test, so they must let go of this renderer's
    // textures before it is destroyed.
    TextureSource::ForgetRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(SpriteFile, FontFilesThatAreNoFontsAreRefused) {
    TestSupport::TempDir dir;
    WriteText(dir.Path() / "broken.ttf", "no font here");
    try {
        (void)Font::LoadFile(dir.Path() / "broken.ttf");
        // Reached only if nothing was thrown; without it a font that loads by mistake would pass
        // unnoticed.
        ADD_FAILURE() << "a broken font loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.ttf"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)Font::LoadFile(dir.Path() / "absent.ttf"), std::runtime_error);
}

TEST(SpriteAssets, TheStoreLoadsSpritesFontsAndMaterialsByPath) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    RegisterTypes();
    TestSupport::ConsoleCapture console;
    auto star = Assets::Load<Sprite>("Sprites/UI/Star");
    ASSERT_TRUE(star);
    // Shared pointers are equal when they point to the same object, so an equal copy loaded a
    // second time would fail here.
    EXPECT_EQ(Assets::Load<Sprite>("Sprites/UI/Star"), star) << "cached";
    EXPECT_EQ(star->Path(), "Sprites/UI/Star");
    EXPECT_TRUE(Assets::Load<Font>("Fonts/NotoSans-Bold"));
    // Checked before the failing load below, which does write to the console.
    EXPECT_TRUE(console.Lines().empty());

    // The store does not throw as LoadFile does: it returns an empty pointer and reports the path
    // as an error.
    EXPECT_FALSE(Assets::Load<Sprite>("Sprites/UI/NoSuchPicture"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Sprites/UI/NoSuchPicture"));
}

TEST(SpriteAssets, MaterialFilesNameTheirShader) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Materials");
    WriteText(dir.Path() / "Materials" / "Gray.material", R"({"shader": "Grayscale"})");
    WriteText(dir.Path() / "Materials" / "Odd.material", R"({"shader": "Sepia"})");
    auto options = TestSupport::HeadlessOptions(dir.Path());
    // The store must look in the temporary folder, and the options have to say so before the
    // application is built from them. "Materials/Gray" then finds Gray.material there.
    options.assetsDir = dir.Path().string();
    Application app(options);
    RegisterTypes();
    TestSupport::ConsoleCapture console;
    auto gray = Assets::Load<Material>("Materials/Gray");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->Variant(), TextureVariant::Grayscale);
    EXPECT_FALSE(Assets::Load<Material>("Materials/Odd"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "unknown shader 'Sepia'"));
}

} // namespace

// A process can end by exit() while pictures are still held by process-wide state (Xlib's handler of a lost
// display did): the textures then go in static destruction, in whatever order, and must touch nothing
// that went before them.
TEST(SpriteFile, APictureHeldByAStaticGoesCleanlyWhenTheProcessExits) {
    // The exit under test happens in a child process, since it would otherwise end the whole test
    // program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Made before the picture's texture, so destroyed after everything the texture made.
        static std::shared_ptr<Sprite> held;
        // The static was constructed, still empty, by the line above. Statics are destroyed in the
        // reverse order of their construction, so those first made during this load are gone when
        // the sprite is released.
        held = Sprite::LoadFile(TestSupport::AssetsDir() / "Sprites/UI/Star.png");
        // exit() runs the destructors of statics, which is the point here; _exit() would skip
        // them. It also keeps the child from running on into the remaining tests.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A crash during destruction ends the child by a signal, which makes WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
