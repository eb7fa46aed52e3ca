// Cost of drawing a frame in the headless back end: 30 world sprites, 3 canvases with panels, buttons and a
// slider, and 40 static labels, at 1080 x 2340, into a software surface. Reports frames per second, and the
// heap allocations of a warm frame of this static scene (none are expected: layouts, glyphs, textures and
// the draw lists are kept from frame to frame).
//
//   build/release/DrawFrame                 frames per second (drawn, and updated without drawing)
//   build/release/DrawFrame --allocations   only the allocation count of 240 warm frames

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Console.h"
#include "platform/Font.h"
#include "platform/RenderSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/Statics.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "CountingAllocator.h"

namespace {

using namespace Platform;

// Builds one fixed scene and measures it in three ways: updated and drawn, updated only, and by
// the heap allocations of warm drawn frames. A run creates the application, builds the scene, adds
// a software target if it draws, and runs ten frames before it measures. The statics are reset
// after the application has gone, so that the next run in the same process starts afresh. The main
// function chooses between the plain allocation check, which answers through its exit code, and
// the benchmark runner.
constexpr int Width = 1080;
constexpr int Height = 2340;
constexpr double Frame = 1.0 / 60.0;
const std::string Assets = TARVO_SOURCE_ASSETS;

std::shared_ptr<Sprite> Load(const std::string& path) {
    return Sprite::LoadFile(Assets + "/Sprites/" + path);
}

// Both anchors get the same point, so the rectangle is placed around one spot of its parent. The
// reference is returned so that a caller can still move one anchor, as the slider's fill does.
RectTransform& Place(SceneObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = RectTransform::Ensure(*o);
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// The order decides how the canvases stack: 0 for the background, 10 for the HUD and 20 for the
// dialog.
SceneObject* MakeCanvas(const char* name, int order) {
    auto* object = SceneObject::CreateWith<RectTransform>(name);
    object->AddComponent<Canvas>()->sortingOrder = order;
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Differs from the 1080 x 2340 surface on both sides, so the canvases are scaled and not drawn
    // one to one.
    scaler->referenceResolution = {1024, 2048};
    scaler->matchWidthOrHeight = 1;
    object->AddComponent<GraphicRaycaster>();
    object->AddComponent<CanvasGroup>();
    return object;
}

// The position is relative to the parent's centre, because the anchor is {0.5, 0.5}; the same
// helper therefore serves labels on a canvas and captions inside a button.
Text* MakeLabel(SceneObject* parent, const std::shared_ptr<Font>& font, Vector2 position,
                const std::string& text) {
    auto* object = SceneObject::CreateWith<RectTransform>("label", parent);
    Place(object, {0.5f, 0.5f}, position, {300, 60});
    auto* label = object->AddComponent<Text>();
    label->font = font;
    label->fontSize = 36;
    label->alignment = TextAlignment::Center;
    label->SetText(text);
    return label;
}

// The scene of a level screen, roughly: a board of sprites, a background canvas, a HUD and a dialog.
void BuildScene() {
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5.12f;
    auto tile = Load("Tiles/Animals/00.png");
    auto back = Load("Tiles/Back.png");
    for (int i = 0; i < 30; ++i) {
        auto* renderer = SceneObject::Create("tile")->AddComponent<SpriteRenderer>();
        // Neighbours in the sorting order have different sprites, so two tiles drawn one after the
        // other do not share an image.
        renderer->sprite = i % 2 == 0 ? tile : back;
        // Five columns and six rows, one unit apart. The integer division gives the row: i = 7 is
        // column 2 of row 1, at x = 0 and y = -2.
        renderer->GetTransform().localPosition = {-2.0f + (i % 5) * 1.0f, -3.0f + static_cast<float>(i / 5),
                                                  0};
        renderer->GetTransform().localScale = {0.36f, 0.36f, 1};
        renderer->sortingOrder = i;
    }
    auto font = Font::LoadFile(Assets + "/Fonts/NotoSans-Regular.ttf");
    auto bold = Font::LoadFile(Assets + "/Fonts/NotoSans-Bold.ttf");
    auto panel = Load("UI/Panel_Blue.png");
    auto button = Load("UI/Button_Green.png");

    SceneObject* background = MakeCanvas("Background", 0);
    for (int i = 0; i < 3; ++i) {
        auto* object = SceneObject::CreateWith<RectTransform>("panel", background);
        Place(object, {0.5f, 0.5f}, {0, -600.0f + 600.0f * i}, {900, 400});
        auto* image = object->AddComponent<Image>();
        image->sprite = panel;
        image->type = ImageType::Sliced;
    }
    SceneObject* hud = MakeCanvas("Hud", 10);
    for (int i = 0; i < 30; ++i) {
        // Three columns and ten rows: i = 4 lands at x = 0 and y = -840. The font changes every
        // label and the text every third, so each of the three kinds of text appears in both
        // fonts. The texts cover Latin, Cyrillic and Greek letters, and the ten level captions all
        // differ.
        MakeLabel(hud, i % 2 == 0 ? font : bold, {-300.0f + 300.0f * (i % 3), -900.0f + 60.0f * (i / 3)},
                  i % 3 == 0   ? "Level " + std::to_string(i + 1)
                  : i % 3 == 1 ? "Шаги: 12"
                               : "Αστέρια ★");
    }
    auto* sliderObject = SceneObject::CreateWith<RectTransform>("score", hud);
    Place(sliderObject, {0.5f, 1}, {0, -120}, {800, 60});
    sliderObject->AddComponent<Image>()->sprite = Load("UI/ScoreBar_Back.png");
    auto* fillObject = SceneObject::CreateWith<RectTransform>("fill", sliderObject);
    // Placed with no size, then stretched by its anchors over the full height of the bar, from y =
    // 0 to 1. Its anchors leave it no width of its own; the slider receives it below as its fill.
    Place(fillObject, {0, 0}, {0, 0}, {0, 0}).anchorMax = {0, 1};
    fillObject->AddComponent<Image>()->sprite = Load("UI/ScoreBar_Fill.png");
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->fillRect = &RectTransform::Ensure(*fillObject);
    slider->SetValue(0.7f);

    SceneObject* dialog = MakeCanvas("Dialog", 20);
    for (int i = 0; i < 10; ++i) {
        auto* object = SceneObject::CreateWith<RectTransform>("button", dialog);
        // Two columns and five rows: i = 3 lands at x = 200 and y = 420.
        Place(object, {0.5f, 0.5f}, {-200.0f + 400.0f * (i % 2), 300.0f + 120.0f * (i / 2)}, {360, 100});
        auto* image = object->AddComponent<Image>();
        image->sprite = button;
        image->type = ImageType::Sliced;
        object->AddComponent<Button>();
        MakeLabel(object, bold, {0, 0}, i % 2 == 0 ? "Play" : "Играть");
    }
}

// Owns the surface and the software renderer that draws into it. The members are initialised in
// the order they are declared, so the surface must stay first.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        // Taken down in reverse. SDL textures belong to their renderer, so the texture sources
        // must forget it while it still exists; the surface goes last because the renderer draws
        // into it.
        TextureSource::ForgetRenderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

Options BenchOptions() {
    Options options;
    options.headless = true;
    options.screenWidth = Width;
    options.screenHeight = Height;
    options.assetsDir = Assets;
    return options;
}

// The frame is advanced before it is drawn, so the picture shows the state of this frame and the
// measured cost covers both steps.
void DrawOne(Application& app, Target& target) {
    app.RunFrame(Frame);
    RenderSystem::DrawFrame(target.renderer, Width, Height);
}

void BM_DrawFrame(benchmark::State& state) {
    Console::SetEcho(false);
    {
        Application app(BenchOptions());
        BuildScene();
        // Declared after the application, so the renderer is released while the application still
        // exists.
        Target target;
        // These frames run before the timed loop, which keeps the first-use work of loading and
        // layout out of the result.
        for (int i = 0; i < 10; ++i) {
            DrawOne(app, target);
        }
        for (auto _ : state) {
            DrawOne(app, target);
        }
        // A rate counter is divided by the measured time, which is CPU time unless real time is
        // asked for: 120 iterations in 2 seconds show as 60.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // Taken from the last frame only, which stands for them all because the scene does not
        // change.
        state.counters["quads"] = RenderSystem::LastQuadCount();
    }
    // The benchmark library may call this function several times with growing iteration counts, so
    // each call has to leave nothing behind for the next.
    Statics::ResetAll();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// The same scene headless without a screenshot: frames update but nothing is drawn.
void BM_UpdateFrameWithoutDrawing(benchmark::State& state) {
    Console::SetEcho(false);
    {
        Application app(BenchOptions());
        BuildScene();
        app.RunFrames(10, Frame);
        for (auto _ : state) {
            app.RunFrame(Frame);
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    Statics::ResetAll();
}
BENCHMARK(BM_UpdateFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

// Heap allocations of 240 warm frames of the static scene, drawn.
long CountAllocations() {
    Console::SetEcho(false);
    long counted = 0;
    {
        Application app(BenchOptions());
        BuildScene();
        Target target;
        for (int i = 0; i < 10; ++i) {
            DrawOne(app, target);
        }
        // Read after the warm frames and again before the block ends, so neither building the
        // scene nor tearing it down is counted.
        const long before = g_allocations.load();
        for (int i = 0; i < 240; ++i) {
            DrawOne(app, target);
        }
        counted = g_allocations.load() - before;
    }
    Statics::ResetAll();
    return counted;
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    long counted = 0;
    for (auto _ : state) {
        counted = CountAllocations();
    }
    state.counters["allocations_per_240_frames"] = static_cast<double>(counted);
}
// One iteration is enough, as a single call already covers 240 frames. The time reported includes
// building the scene, so the counter is the figure to read.
BENCHMARK(BM_AllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Recognised only as the first argument. This path skips the benchmark library and returns 1
    // if even one allocation was made.
    if (argc > 1 && std::strcmp(argv[1], "--allocations") == 0) {
        const long counted = CountAllocations();
        std::printf("heap allocations in 240 warm frames of a static scene: %ld\n", counted);
        return counted == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
