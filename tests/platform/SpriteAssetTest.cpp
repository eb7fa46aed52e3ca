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

#include <fstream>

using namespace Platform;

namespace {

void WritePng(const std::filesystem::path& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
    SDL_FreeSurface(s);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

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
    EXPECT_EQ(panel->Border(), Vector4(56, 64, 56, 56));
    EXPECT_FLOAT_EQ(panel->PixelsPerUnit(), 100);
    auto back = Sprite::LoadFile(TestSupport::AssetsDir() / "Sprites/Tiles/Back.png");
    EXPECT_EQ(back->Pivot(), Vector2(0.5f, 0.5f)) << "defaults without a sidecar";
    EXPECT_EQ(back->WorldSize(), Vector2(2.56f, 2.56f));

    TestSupport::TempDir dir;
    WritePng(dir.Path() / "a.png", 50, 20);
    WriteText(dir.Path() / "a.png.meta.json", R"({"pixelsPerUnit": 10, "pivot": [0, 1]})");
    auto a = Sprite::LoadFile(dir.Path() / "a.png");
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
    const Case cases[] = {
        {"missing.png", nullptr, false, "cannot read the picture"},
        {"text.png", nullptr, false, "cannot read the picture"},
        {"json.png", "{not json", true, "malformed JSON"},
        {"border.png", R"({"border": [30, 0, 30, 0]})", true, "border does not fit the picture"},
        {"short.png", R"({"border": [1, 2]})", true, "border must be [left, bottom, right, top]"},
        {"ppu.png", R"({"pixelsPerUnit": 0})", true, "pixelsPerUnit must be positive"},
        {"pivot.png", R"({"pivot": "middle"})", true, "pivot must be [x, y]"},
    };
    WriteText(dir.Path() / "text.png", "not a picture");
    for (const Case& c : cases) {
        if (c.png) {
            WritePng(dir.Path() / c.name, 40, 40);
        }
        if (c.meta != nullptr) {
            WriteText(dir.Path() / (std::string(c.name) + ".meta.json"), c.meta);
        }
        const std::string error = LoadError(dir.Path() / c.name);
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(SpriteFile, FontFilesThatAreNoFontsAreRefused) {
    TestSupport::TempDir dir;
    WriteText(dir.Path() / "broken.ttf", "no font here");
    try {
        (void)Font::LoadFile(dir.Path() / "broken.ttf");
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
    EXPECT_EQ(Assets::Load<Sprite>("Sprites/UI/Star"), star) << "cached";
    EXPECT_EQ(star->Path(), "Sprites/UI/Star");
    EXPECT_TRUE(Assets::Load<Font>("Fonts/NotoSans-Bold"));
    EXPECT_TRUE(console.Lines().empty());

    EXPECT_FALSE(Assets::Load<Sprite>("Sprites/UI/NoSuchPicture"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Sprites/UI/NoSuchPicture"));
}

TEST(SpriteAssets, MaterialFilesNameTheirShader) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Materials");
    WriteText(dir.Path() / "Materials" / "Gray.material", R"({"shader": "Grayscale"})");
    WriteText(dir.Path() / "Materials" / "Odd.material", R"({"shader": "Sepia"})");
    auto options = TestSupport::HeadlessOptions(dir.Path());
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
