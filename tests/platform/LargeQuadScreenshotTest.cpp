// A picture stretched over a whole phone screen draws in a screenshot (the software rasterizer used to read
// outside the texture for such quads) and keeps its colours, tint and alpha.

#include "platform/Screenshot.h"
#include "platform/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <tuple>

using namespace Platform;

namespace {

Options PhoneScreen() {
    auto options = TestSupport::HeadlessOptions({});
    options.screenWidth = 2340;
    options.screenHeight = 1080;
    return options;
}

// Left half red, right half blue.
std::shared_ptr<Sprite> Halves(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, width / 2, height};
    SDL_Rect right{width / 2, 0, width - width / 2, height};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    return Sprite::FromSurface(s, SpriteSettings{});
}

std::tuple<int, int, int> PixelAt(const SDL_Surface& picture, int x, int yFromBottom) {
    const auto* p =
        static_cast<const Uint8*>(picture.pixels) + (picture.h - 1 - yFromBottom) * picture.pitch + 4 * x;
    return {p[0], p[1], p[2]};
}

class LargeQuadScreenshot : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(LargeQuadScreenshot, FullScreenPictureDrawsWithItsHalvesAndTint) {
    Application app(PhoneScreen());
    auto* canvasObject = SceneObject::CreateWith<RectTransform>("canvas");
    canvasObject->AddComponent<Canvas>();
    auto* imageObject = SceneObject::CreateWith<RectTransform>("background", canvasObject);
    RectTransform::Ensure(*imageObject).Stretch();
    auto* image = imageObject->AddComponent<Image>();
    auto [width, height] = GetParam();
    image->sprite = Halves(width, height);
    app.RunFrames(1);

    SurfacePtr picture = Screenshot::Render();
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelAt(*picture, 10, 10), std::make_tuple(255, 0, 0));
    EXPECT_EQ(PixelAt(*picture, 2330, 1070), std::make_tuple(0, 0, 255));

    image->color = Color{0, 1, 1, 0.5f};
    picture = Screenshot::Render();
    ASSERT_TRUE(picture);
    auto [r, g, b] = PixelAt(*picture, 2330, 540);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_NEAR(b, 128, 3) << "tint and alpha apply to the copied picture";
}

INSTANTIATE_TEST_SUITE_P(TextureSizes, LargeQuadScreenshot,
                         testing::Values(std::make_tuple(2340, 1080), std::make_tuple(256, 256),
                                         std::make_tuple(512, 512)));

} // namespace

// A turned picture larger than the screen (the victory shine) draws as one rotated copy: the left half keeps
// its side after a quarter turn is undone by the picture's own halves, and nothing reads outside the surface.
TEST(TurnedQuadScreenshot, ALargeTurnedPictureDrawsTurned) {
    Application app(PhoneScreen());
    auto* canvasObject = SceneObject::CreateWith<RectTransform>("canvas");
    canvasObject->AddComponent<Canvas>();
    auto* imageObject = SceneObject::CreateWith<RectTransform>("shine", canvasObject);
    auto& rect = RectTransform::Ensure(*imageObject);
    rect.SetSizeDelta({3000, 3000});
    auto* image = imageObject->AddComponent<Image>();
    image->sprite = Halves(256, 256);
    // A quarter turn clockwise on the screen: the red half ends on top, the blue half below.
    imageObject->GetTransform().SetLocalEulerAngles({0, 0, -90});
    app.RunFrames(1);

    SurfacePtr picture = Screenshot::Render();
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelAt(*picture, 1170, 1000), std::make_tuple(255, 0, 0));
    EXPECT_EQ(PixelAt(*picture, 1170, 80), std::make_tuple(0, 0, 255));

    imageObject->GetTransform().SetLocalEulerAngles({0, 0, -30});
    picture = Screenshot::Render();
    ASSERT_TRUE(picture);
}
