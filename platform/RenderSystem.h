#pragma once
// Draws a frame: the main camera's background, the world renderers by sorting layer and order, then the UI
// canvases in canvas order. In a window it draws in the Render stage of every frame, redrawing only what
// changed (RetainedFrame); headless it draws only when a screenshot is taken. It also keeps the lists of
// cameras, renderers, canvases and click areas that drawing and pointer routing walk, and hooks pointer
// routing into the application's input.

#include "platform/Math.h"

#include <SDL_stdinc.h>

#include <vector>

struct SDL_Renderer;

namespace Platform {

class Camera;
class Canvas;
class ClickArea2D;
class Graphic;
class Renderer;
class RetainedFrame;

class RenderSystem {
public:
    // Hooks drawing and pointer routing into the current application; once per application.
    static void Attach();

    // The logical screen in pixels.
    [[nodiscard]] static int ScreenWidth();
    [[nodiscard]] static int ScreenHeight();

    static void Add(Renderer* renderer);
    static void Remove(Renderer* renderer);
    static void Add(Camera* camera);
    static void Remove(Camera* camera);
    static void Add(Canvas* canvas);
    static void Remove(Canvas* canvas);
    static void Add(ClickArea2D* area);
    static void Remove(ClickArea2D* area);
    [[nodiscard]] static const std::vector<Camera*>& Cameras();
    [[nodiscard]] static const std::vector<ClickArea2D*>& ClickAreas();

    // Lays out every canvas's rectangles.
    static void LayoutUI();

    // The UI graphics in drawing order, with their local-to-screen matrix, the canvas groups' alpha and
    // whether pointer input can hit them. Valid until the next call.
    struct UiItem {
        Graphic* graphic;
        Matrix4 toScreen;
        float alpha;
        bool raycastable;
    };
    [[nodiscard]] static const std::vector<UiItem>& CollectUI();

    // Draws the current state of the scenes into the renderer, whose logical screen is width by height.
    static void DrawFrame(SDL_Renderer* renderer, int width, int height);
    // The same into a window's renderer, through the picture kept from the frame before (RetainedFrame): only
    // what changed is drawn again. surfaceFormat is the window surface's pixel format.
    static void DrawRetained(SDL_Renderer* renderer, int width, int height, Uint32 surfaceFormat);
    // The next retained frame is drawn whole (the renderer lost its textures).
    static void RedrawWhole();
    // Lets go of what was made for the renderer; call before it is destroyed.
    static void ForgetRenderer(SDL_Renderer* renderer);
    [[nodiscard]] static const RetainedFrame& Retained();
    // Quads drawn by the last DrawFrame.
    [[nodiscard]] static int LastQuadCount();
};

} // namespace Platform
