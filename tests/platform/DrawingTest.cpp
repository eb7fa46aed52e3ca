// What a frame shows: sprites by sorting, flips, materials, canvases by order, canvas groups; particle
// effects that end; the headless driver's screenshots; button tints.

#include "platform/Camera.h"
#include "platform/Driver.h"
#include "platform/ParticleSystem.h"
#include "platform/Screenshot.h"
#include "platform/SortingLayers.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Plain ints, so that channel differences can go negative and -1 can mark a failed render.
struct Rgb {
    int r, g, b;
};
// Lets GoogleTest print the colour when an expectation fails.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A 100 x 200 screen, a camera 1 world unit = 20 pixels, black background.
class Drawing : public testing::Test {
protected:
    Drawing() : app(Screen()) {
        camera = SceneObject::Create("camera")->AddComponent<Camera>();
        // Half the visible height in world units: 10 units over 200 pixels give the 20 pixels per
        // unit the tests count on.
        camera->orthographicSize = 5;
        camera->backgroundColor = Color::Black();
    }
    static Options Screen() {
        auto options = TestSupport::HeadlessOptions({});
        options.screenWidth = 100;
        options.screenHeight = 200;
        return options;
    }

    static std::shared_ptr<Sprite> Solid(Uint8 r, Uint8 g, Uint8 b, int size = 40) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        SpriteSettings settings;
        settings.pixelsPerUnit = 20; // 40 pixels: 2 world units, 40 screen pixels
        return Sprite::FromSurface(s, settings);
    }

    // At the default position the sprite is centred on pixel (50, 100), so a 40-pixel one covers x
    // 30 to 70 and y 80 to 120.
    SpriteRenderer* MakeSprite(const std::shared_ptr<Sprite>& sprite, Vector3 position = {0, 0, 0}) {
        auto* renderer = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->GetTransform().localPosition = position;
        return renderer;
    }

    SceneObject* MakeCanvas(int order) {
        auto* object = SceneObject::CreateWith<RectTransform>("canvas");
        object->AddComponent<Canvas>()->sortingOrder = order;
        object->AddComponent<GraphicRaycaster>();
        return object;
    }

    // Stretched over its parent, so any pixel of the screen can be probed. Without a sprite the
    // image is a plain fill of its colour.
    Image* FullImage(SceneObject* parent, Color color) {
        auto* object = SceneObject::CreateWith<RectTransform>("image", parent);
        RectTransform::Ensure(*object).Stretch();
        auto* image = object->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // The pixel at (x, y) from the bottom left.
    Rgb Pixel(int x, int y) {
        // Renders the scene anew on each call without running a frame, so a change made just
        // before shows at once.
        SurfacePtr picture = Screenshot::Render();
        EXPECT_TRUE(picture);
        // The expectation above has already failed the test; this return just keeps the null
        // picture from being read.
        if (!picture) {
            return {-1, -1, -1};
        }
        // Rows are stored from the top down, so y is turned over: in a 200-pixel-high picture y =
        // 10 reads row 189. Each pixel takes 4 bytes, red first.
        const auto* p =
            static_cast<const Uint8*>(picture->pixels) + (picture->h - 1 - y) * picture->pitch + 4 * x;
        return {p[0], p[1], p[2]};
    }

    // Built before the constructor's body runs, because the camera object made there needs a
    // running application.
    Application app;
    Camera* camera = nullptr;
};

// Allows 3 steps per channel for rounding in blending: half of 255 is 127.5, which may come out as
// 127 or 128.
MATCHER_P3(IsRgb, r, g, b, "") {
    return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

TEST_F(Drawing, HigherSortingDrawsOnTopWhateverTheCreationOrder) {
    // Listed from back to front. Both sprites start in the same layer, so at first their order
    // within it decides.
    SortingLayers::Define({"Back", "Default", "Front"});
    SpriteRenderer* red = MakeSprite(Solid(255, 0, 0));
    SpriteRenderer* green = MakeSprite(Solid(0, 255, 0));
    red->sortingOrder = 2;
    EXPECT_THAT(Pixel(50, 100), IsRgb(255, 0, 0));
    green->sortingLayer = "Front";
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 255, 0)) << "a later layer beats any order";
    green->sortingLayer = "Back";
    EXPECT_THAT(Pixel(50, 100), IsRgb(255, 0, 0));
    // Red was covering green, which is still in the Back layer; hiding the object uncovers it.
    red->GetSceneObject().SetActive(false);
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 255, 0));
}

TEST_F(Drawing, FlipAroundYNarrowsTheSpriteToNothing) {
    SpriteRenderer* tile = MakeSprite(Solid(255, 255, 255));
    tile->GetTransform().localEulerAngles = {0, 60, 0};
    // 40 pixels wide at 0 degrees, 20 at 60 degrees: centred on x = 50.
    EXPECT_THAT(Pixel(58, 100), IsRgb(255, 255, 255));
    // An unturned sprite would reach x = 70, so a black pixel at 62 proves the narrowing.
    EXPECT_THAT(Pixel(62, 100), IsRgb(0, 0, 0));
    tile->GetTransform().localEulerAngles = {0, 90, 0};
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 0, 0)) << "edge-on";
}

TEST_F(Drawing, ColourAlphaAndGrayscaleMaterial) {
    SpriteRenderer* sprite = MakeSprite(Solid(255, 0, 0));
    sprite->color = Color{1, 1, 1, 0.5f};
    EXPECT_THAT(Pixel(50, 100), IsRgb(128, 0, 0));
    sprite->color = Color::White();
    sprite->material = Material::Grayscale();
    const Rgb gray = Pixel(50, 100);
    EXPECT_EQ(gray.r, gray.g);
    EXPECT_EQ(gray.g, gray.b);
    EXPECT_NEAR(gray.r, 76, 3); // the red channel's share of the brightness

    SceneObject* canvas = MakeCanvas(0);
    Image* image = FullImage(canvas, Color::White());
    image->sprite = Solid(0, 0, 255);
    image->material = Material::Grayscale();
    const Rgb uiGray = Pixel(10, 10);
    EXPECT_EQ(uiGray.r, uiGray.b);
    // Blue counts for about 0.114 of the brightness: 0.114 * 255 is 29. It differs from red's 76,
    // so the weights are checked and not just the equality of the channels.
    EXPECT_NEAR(uiGray.r, 29, 3);
}

TEST_F(Drawing, CanvasesAfterTheWorldBySortingOrder) {
    MakeSprite(Solid(255, 255, 255, 400)); // the whole screen
    // Created before the lower canvas, so the result cannot come from creation order.
    SceneObject* high = MakeCanvas(5);
    SceneObject* low = MakeCanvas(1);
    Image* green = FullImage(high, Color::Rgb(0x00ff00));
    FullImage(low, Color::Rgb(0xff0000));
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 255, 0));

    // A nested canvas with override sorting draws in its own place in the order.
    auto* nestedObject = SceneObject::CreateWith<RectTransform>("nested", low);
    RectTransform::Ensure(*nestedObject).Stretch();
    auto* nested = nestedObject->AddComponent<Canvas>();
    FullImage(nestedObject, Color::Rgb(0x0000ff));
    // The nested canvas covers only the red of its parent at order 1, and the canvas at order 5
    // still lies over both.
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 255, 0)) << "without override it draws inside its parent";
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 0, 255));

    // The nested canvas is hidden along with its parent, even though it sorts on its own at 9.
    low->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 255, 0)) << "a disabled canvas hides what it holds";

    // With the lower canvas already disabled, fading this group out leaves nothing above the white
    // world sprite.
    auto* group = high->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_THAT(Pixel(50, 100), IsRgb(255, 255, 255));
    group->alpha = 1;
    green->SetEnabled(false);
    EXPECT_THAT(Pixel(50, 100), IsRgb(255, 255, 255));
}

TEST_F(Drawing, FinishedBurstDeactivatesItsObjectAndPlaysAgainWhenShown) {
    auto* object = SceneObject::Create("effect");
    // Kept inactive during setup, so that the burst starts on activation with the final settings
    // and not with the defaults.
    object->SetActive(false);
    auto* effect = object->AddComponent<ParticleSystem>();
    effect->duration = 0.2f;
    effect->startLifetime = {0.5f, 0.5f};
    effect->burstCount = 10;
    effect->sprite = Solid(255, 255, 255, 8);
    object->SetActive(true);
    // The whole burst exists as soon as the object is shown, before any frame has run.
    EXPECT_EQ(effect->ParticleCount(), 10);
    // Past the duration of 0.2 s but within the particles' lifetime of 0.5 s, so the effect is
    // still alive. Twenty more frames make 0.67 s, when both are over.
    app.RunFrames(20); // a third of a second
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(effect->IsAlive());
    app.RunFrames(20);
    EXPECT_FALSE(object->ActiveSelf()) << "ended: its object is hidden for its pool";
    EXPECT_EQ(effect->ParticleCount(), 0);

    object->SetActive(true);
    EXPECT_EQ(effect->ParticleCount(), 10);
    effect->looping = true;
    // Two seconds, ten times the duration, in which a single burst would long have hidden the
    // object.
    app.RunFrames(120);
    EXPECT_TRUE(object->ActiveSelf()) << "a looping effect goes on";
}

TEST_F(Drawing, ParticlesFallWithGravityAndFade) {
    auto* object = SceneObject::Create("effect");
    object->SetActive(false);
    auto* effect = object->AddComponent<ParticleSystem>();
    // No starting speed, so gravity alone moves the particle.
    effect->startSpeed = {0, 0};
    effect->gravityModifier = 1;
    effect->burstCount = 1;
    effect->startLifetime = {2, 2};
    object->SetActive(true);
    // Half a second at 60 frames per second, well within the lifetime of 2 s.
    app.RunFrames(30);
    ASSERT_EQ(effect->ParticleCount(), 1);
    const auto& p = effect->Particles()[0];
    // Free fall gives -1.23 after half a second. Moving in steps of 1/60 s is off by about 0.04,
    // hence the wider tolerance than for the velocity of -4.9.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.01f);
}

TEST_F(Drawing, HeadlessRunWritesScreenshotsWhenAsked) {
    TestSupport::TempDir dir;
    MakeSprite(Solid(0, 0, 255));
    // The fixture has already built the application, so its options are changed in place before
    // the run.
    auto& options = app.MutableOptions();
    options.frames = 5;
    options.screenshot = (dir.Path() / "shot.png").string();
    options.screenshotEvery = 2;
    EXPECT_EQ(RunHeadless(app), 0);
    // Five frames with a picture every 2 give numbered files for frames 2 and 4, padded to six
    // digits, beside the one with the plain name.
    for (const char* name : {"shot.png", "shot-000002.png", "shot-000004.png"}) {
        SDL_Surface* s = IMG_Load((dir.Path() / name).string().c_str());
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->w, 100);
        EXPECT_EQ(s->h, 200);
        SDL_FreeSurface(s);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot-000001.png"));

    TestSupport::ConsoleCapture console;
    // The parent of this path is the picture just written, a file and not a folder, so saving must
    // fail with an error that names the path.
    EXPECT_FALSE(Screenshot::Capture(dir.Path() / "shot.png" / "inside-a-file.png"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "inside-a-file.png"));
}

TEST_F(Drawing, ButtonTintsItsGraphicForHoverPressAndDisabled) {
    SceneObject* canvas = MakeCanvas(0);
    Image* face = FullImage(canvas, Color::White());
    auto* button = face->GetSceneObject().AddComponent<Button>();
    button->colors.highlightedColor = Color::Rgb(0xeeeeee);
    button->colors.pressedColor = Color::Rgb(0x808080);
    button->colors.disabledColor = Color::Rgb(0x404040);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(face->Tint(), Color::White());
    // The face fills the screen, so the pointer at its centre is over the button.
    EventSystem::Route({PointerEvent::Type::Move, {50, 100}, 0});
    EXPECT_EQ(face->Tint(), Color::Rgb(0xeeeeee));
    EventSystem::Route({PointerEvent::Type::Down, {50, 100}, 0});
    EXPECT_EQ(face->Tint(), Color::Rgb(0x808080));
    // The tint multiplies the image's own colour when drawn: white times 0x80 gives 128.
    EXPECT_THAT(Pixel(50, 100), IsRgb(128, 128, 128)) << "the tint is drawn, the colour is kept";
    EXPECT_EQ(face->color, Color::White());
    // Released first, so that the button is no longer pressed when it is disabled. The pointer is
    // still over it, which shows that the disabled colour wins over the highlight.
    EventSystem::Route({PointerEvent::Type::Up, {50, 100}, 0});
    button->SetInteractable(false);
    EXPECT_EQ(face->Tint(), Color::Rgb(0x404040));
}

} // namespace
