// The headless back end draws the world and the UI into a software surface; the picture is compared with a
// committed golden one (see support/Golden.h for regenerating it).

#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/ParticleSystem.h"
#include "platform/Screenshot.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/Golden.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

using namespace Platform;

namespace {

// Paths are given relative to the Sprites folder. The shared pointer lets one loaded picture serve
// several renderers, as the two tiles below do.
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    return Sprite::LoadFile(TestSupport::AssetsDir() / "Sprites" / path);
}

// The size is added to the span between the anchors. With equal anchors it is the size itself;
// with anchors from 0 to 1 it is the difference from the parent, so a negative one leaves a
// margin.
RectTransform& Place(SceneObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto& rect = RectTransform::Ensure(*o);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

TEST(ScreenshotGolden, DrawsSpritesPanelTextSliderAndParticles) {
    // Declared before the application, so the directory is removed only after the application that
    // was given its path is gone.
    TestSupport::TempDir dir;
    auto options = TestSupport::HeadlessOptions(dir.Path());
    // Exactly half the canvas's reference resolution in both directions, so one canvas unit is
    // half a pixel: the panel of 900 by 560 covers 450 by 280 pixels.
    options.screenWidth = 540;
    options.screenHeight = 960;
    Application app(options);

    auto* cameraObject = SceneObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5.12f;
    camera->backgroundColor = Color::Rgb(0x203050);

    auto tile = LoadSprite("Tiles/Animals/00.png");
    auto* flat = SceneObject::Create("tile")->AddComponent<SpriteRenderer>();
    flat->sprite = tile;
    flat->GetTransform().localPosition = {-1.4f, 3.2f, 0};
    flat->GetTransform().localScale = {0.9f, 0.9f, 1};
    auto* flipping = SceneObject::Create("flipping tile")->AddComponent<SpriteRenderer>();
    flipping->sprite = tile;
    flipping->GetTransform().localPosition = {1.4f, 3.2f, 0};
    flipping->GetTransform().localScale = {0.9f, 0.9f, 1};
    // Half-way to edge-on: the projected width is cos(60) = a half.
    flipping->GetTransform().localEulerAngles = {0, 60, 0};

    auto* burstObject = SceneObject::Create("burst");
    // On an active object AddComponent runs the enabling hooks at once, before the fields below
    // are set. The object stays off until the whole burst is described, and is switched on after
    // that.
    burstObject->SetActive(false);
    auto* burst = burstObject->AddComponent<ParticleSystem>();
    burst->GetTransform().localPosition = {0, -3.2f, 0};
    burst->sprite = LoadSprite("Vfx/Sparkle.png");
    // A fixed seed makes the particles repeat from run to run; otherwise the picture could not be
    // compared with a stored one.
    burst->randomSeed = 7;
    burst->burstCount = 24;
    burst->startSpeed = {1.5f, 3.0f};
    burst->startSize = {0.3f, 0.6f};
    // Both ends are equal, so the lifetime has no spread, unlike the speed and the size.
    burst->startLifetime = {2, 2};
    burst->gravityModifier = 0.2f;
    burst->startColor = Color::Rgb(0xffe080);
    burst->colorOverLifetimeEnd = Color::White().WithAlpha(0);
    burstObject->SetActive(true);

    auto* canvasObject = SceneObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // With this screen the choice makes no difference: 540 / 1080 and 960 / 1920 are both 0.5.
    scaler->matchWidthOrHeight = 1;

    auto* panelObject = SceneObject::CreateWith<RectTransform>("panel", canvasObject);
    Place(panelObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 560});
    auto* panel = panelObject->AddComponent<Image>();
    panel->sprite = LoadSprite("UI/Panel_Blue.png");
    panel->type = ImageType::Sliced;

    auto font = Font::LoadFile(TestSupport::AssetsDir() / "Fonts" / "NotoSans-Regular.ttf");
    auto* labelObject = SceneObject::CreateWith<RectTransform>("label", panelObject);
    // Stretched over the panel and 80 less each way: 820 by 480 units.
    Place(labelObject, {0, 0}, {1, 1}, {0, 0}, {-80, -80});
    auto* label = labelObject->AddComponent<Text>();
    label->font = font;
    label->fontSize = 64;
    label->alignment = TextAlignment::Center;
    label->color = Color::Rgb(0xffffff);
    // Latin, Cyrillic and Greek lines, all drawn from the one font file.
    label->SetText("Memory pairs\nПамять и пары\nΜνήμη και ζεύγη");

    auto* sliderObject = SceneObject::CreateWith<RectTransform>("slider", canvasObject);
    Place(sliderObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {800, 90});
    auto* back = sliderObject->AddComponent<Image>();
    back->sprite = LoadSprite("UI/ScoreBar_Back.png");
    back->type = ImageType::Sliced;
    auto* fillArea = SceneObject::CreateWith<RectTransform>("fill area", sliderObject);
    Place(fillArea, {0, 0}, {1, 1}, {0, 0}, {-24, -24});
    auto* fillObject = SceneObject::CreateWith<RectTransform>("fill", fillArea);
    // Both horizontal anchors are 0 and the size is 0, so the fill has the full height of its area
    // but no width of its own; that is left to the slider.
    Place(fillObject, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    auto* fill = fillObject->AddComponent<Image>();
    fill->sprite = LoadSprite("UI/ScoreBar_Fill.png");
    fill->type = ImageType::Sliced;
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->fillRect = &RectTransform::Ensure(*fillObject);
    slider->SetValue(0.6f);

    app.RunFrames(12);
    // Stops here if the burst is empty, since a picture without particles would not test their
    // drawing.
    ASSERT_GT(burst->ParticleCount(), 0);

    SurfacePtr picture = Screenshot::Render();
    ASSERT_TRUE(picture);
    // The comparison only borrows the surface; picture keeps owning it until the test ends.
    auto result = TestSupport::CompareWithGolden(picture.get(), "scene");
    EXPECT_TRUE(result.matches) << result.message;
}

} // namespace
