/*
 * Keeps the lists of live renderers, cameras, canvases and click areas and turns them into a
 * frame. Objects enter and leave through Add and Remove; the lists hold plain pointers, so an
 * object must be removed before it is destroyed. Record sorts the renderers, lets them draw into
 * the shared Painter, then adds the graphics that CollectUI gathers by walking each sorting
 * canvas. DrawFrame plays the recorded list whole, while DrawRetained hands it to RetainedFrame.
 * All of them share one State, whose working lists are refilled on each use.
 */
#include "platform/RenderSystem.h"

#include "platform/TextureSource.h"

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/ClickArea2D.h"
#include "platform/Device.h"
#include "platform/Driver.h"
#include "platform/Input.h"
#include "platform/Painter.h"
#include "platform/Renderer.h"
#include "platform/RetainedFrame.h"
#include "platform/SceneObject.h"
#include "platform/SortingLayers.h"
#include "platform/Statics.h"
#include "platform/TextureSource.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <memory>

namespace Platform {

namespace {

// The sequence is kept beside the pointer here, while canvases and click areas store their own
// through SetSequence.
struct RendererEntry {
    Renderer* renderer;
    long sequence;
};

// One sequence counter serves renderers, canvases and click areas, so its numbers are unique
// across them. The sorted lists and ui are scratch space, kept between frames to reuse their
// memory.
struct State {
    std::uint64_t app = 0;
    long sequence = 0;
    std::vector<RendererEntry> renderers;
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
    std::vector<ClickArea2D*> clickAreas;
    std::vector<RendererEntry> sortedRenderers;
    std::vector<Canvas*> sortedCanvases;
    std::vector<RenderSystem::UiItem> ui;
    Painter painter;
    RetainedFrame retained;
    int lastQuads = 0;

    State() {
        renderers.reserve(256);
        sortedRenderers.reserve(256);
        cameras.reserve(4);
        canvases.reserve(64);
        sortedCanvases.reserve(64);
        clickAreas.reserve(64);
        ui.reserve(512);
    }
};

State& S() {
    static ProcessWide<State> state;
    return state.Get();
}

template <class T> void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

void OnRender() {
    if (SDL_Renderer* renderer = Window::Renderer()) {
        RenderSystem::DrawRetained(renderer, Window::LogicalWidth(), Window::LogicalHeight(),
                                   SDL_GetWindowPixelFormat(Window::Handle()));
    }
}

// Looks only at the canvases above; the canvas's own Enabled is not tested here.
bool AncestorCanvasesEnabled(const Canvas& canvas) {
    for (const Canvas* c = canvas.ParentCanvas(); c != nullptr; c = c->ParentCanvas()) {
        if (!c->Enabled()) {
            return false;
        }
    }
    return true;
}

// What a scene object inherits from those above it. Walk takes it by value, so a change reaches
// the object's own graphics and its children but not its siblings.
struct WalkState {
    float alpha;
    bool blocks;
    bool raycaster;
};

// Appends the graphics of one object and its subtree to s.ui, parents before children and children
// in index order, so that later items are drawn over earlier ones. An inactive object ends the
// walk for its whole subtree.
void Walk(State& s, SceneObject& object, const Matrix4& parentMatrix, WalkState w,
          const Canvas* walkingRoot) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Matrix4 m = parentMatrix * object.GetTransform().LocalMatrix();
    const auto& components = object.Components();
    // Groups, canvases and raycasters are settled in a pass of their own, so that a graphic is
    // affected by them even when it comes earlier in the component list.
    for (const auto& c : components) {
        if (!c->IsAlive()) {
            continue;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            if (group->Enabled()) {
                // With an inherited alpha of 0.5 and a group alpha of 0.4 the result is 0.2, or
                // 0.4 when the group ignores its parents. Likewise, only an ignoring group can
                // turn blocking on again.
                if (group->ignoreParentGroups) {
                    w.alpha = group->alpha;
                    w.blocks = group->blocksRaycasts;
                } else {
                    w.alpha *= group->alpha;
                    w.blocks = w.blocks && group->blocksRaycasts;
                }
            }
        } else if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
            // The canvas the walk started from is let through; being a sorting root itself, it
            // would otherwise end its own walk at once.
            if (canvas != walkingRoot && (!canvas->Enabled() || canvas->IsSortingRoot())) {
                return; // hidden, or drawn in its own place in the canvas order
            }
        } else if (dynamic_cast<GraphicRaycaster*>(c.get()) != nullptr) {
            w.raycaster = true;
        }
    }
    for (const auto& c : components) {
        if (auto* graphic = dynamic_cast<Graphic*>(c.get());
            graphic != nullptr && graphic->IsAlive() && graphic->Enabled()) {
            s.ui.push_back({graphic, m, w.alpha, w.raycaster && w.blocks && graphic->raycastTarget});
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(s, *object.Child(i), m, w, walkingRoot);
    }
}

} // namespace

void RenderSystem::Attach() {
    if (!Application::Exists()) {
        return;
    }
    State& s = S();
    Application& app = Application::Current();
    // Compares serials rather than keeping a flag, so that a new application in the same process
    // gets its own hooks while repeated calls add no second handler.
    if (s.app == app.Serial()) {
        return;
    }
    s.app = app.Serial();
    app.Stage(FrameStage::Render).Add(Event<>::Handler::Bind<&OnRender>());
    EventSystem::Attach();
}

int RenderSystem::ScreenWidth() {
    return Device::ScreenWidth();
}

int RenderSystem::ScreenHeight() {
    return Device::ScreenHeight();
}

void RenderSystem::Add(Renderer* renderer) {
    State& s = S();
    for (const auto& e : s.renderers) {
        if (e.renderer == renderer) {
            return;
        }
    }
    // A renderer that is removed and added again gets a new number, and so moves behind its equals
    // in layer and order.
    s.renderers.push_back({renderer, s.sequence++});
}

void RenderSystem::Remove(Renderer* renderer) {
    auto& list = S().renderers;
    std::erase_if(list, [&](const RendererEntry& e) { return e.renderer == renderer; });
}

void RenderSystem::Add(Camera* camera) {
    auto& list = S().cameras;
    if (std::find(list.begin(), list.end(), camera) == list.end()) {
        list.push_back(camera);
    }
}

void RenderSystem::Remove(Camera* camera) {
    Erase(S().cameras, camera);
}

void RenderSystem::Add(Canvas* canvas) {
    State& s = S();
    if (std::find(s.canvases.begin(), s.canvases.end(), canvas) == s.canvases.end()) {
        canvas->SetSequence(s.sequence++);
        s.canvases.push_back(canvas);
    }
}

void RenderSystem::Remove(Canvas* canvas) {
    Erase(S().canvases, canvas);
}

void RenderSystem::Add(ClickArea2D* area) {
    State& s = S();
    if (std::find(s.clickAreas.begin(), s.clickAreas.end(), area) == s.clickAreas.end()) {
        area->SetSequence(s.sequence++);
        s.clickAreas.push_back(area);
    }
}

void RenderSystem::Remove(ClickArea2D* area) {
    Erase(S().clickAreas, area);
}

const std::vector<Camera*>& RenderSystem::Cameras() {
    return S().cameras;
}
const std::vector<ClickArea2D*>& RenderSystem::ClickAreas() {
    return S().clickAreas;
}

// Layout starts from root canvases only. A world-space root keeps its own place and updates from
// its rectangle; any other is placed by PlaceRoot first, because its children are laid out
// afterwards.
void RenderSystem::LayoutUI() {
    for (Canvas* canvas : S().canvases) {
        if (canvas->IsRootCanvas()) {
            auto& rect = RectTransform::Ensure(canvas->GetSceneObject());
            if (canvas->renderMode == RenderMode::WorldSpace) {
                rect.UpdateLayout();
            } else {
                canvas->PlaceRoot();
                rect.LayoutChildren();
            }
        }
    }
}

const std::vector<RenderSystem::UiItem>& RenderSystem::CollectUI() {
    State& s = S();
    // Layout comes first, since the matrices gathered below are read from the transforms.
    LayoutUI();
    s.ui.clear();
    s.sortedCanvases.clear();
    for (Canvas* canvas : s.canvases) {
        if (canvas->IsSortingRoot() && AncestorCanvasesEnabled(*canvas)) {
            s.sortedCanvases.push_back(canvas);
        }
    }
    // Layer outranks order: layer value 0 with order 9 comes before layer value 1 with order 0.
    // The unique sequence settles ties, which std::sort would otherwise leave in no fixed order.
    std::sort(s.sortedCanvases.begin(), s.sortedCanvases.end(), [](const Canvas* a, const Canvas* b) {
        const int la = SortingLayers::Value(a->sortingLayer);
        const int lb = SortingLayers::Value(b->sortingLayer);
        if (la != lb) {
            return la < lb;
        }
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->Sequence() < b->Sequence();
    });
    for (Canvas* canvas : s.sortedCanvases) {
        SceneObject& object = canvas->GetSceneObject();
        Canvas* root = canvas->RootCanvas();
        Matrix4 m = canvas->RootToScreen();
        WalkState w{1, true, false};
        if (root != canvas) {
            // The part of the hierarchy between the root canvas and this one.
            Matrix4 chain(1.0f);
            SceneObject* rootObject = &root->GetSceneObject();
            // Goes upwards and multiplies on the left: for root R, then A, then B above this
            // canvas, chain becomes B, A * B, R * A * B. The root's own matrix is included, but
            // this canvas's is not, because Walk multiplies it in.
            for (SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
                chain = o->GetTransform().LocalMatrix() * chain;
                if (o->GetComponent<GraphicRaycaster>() != nullptr) {
                    w.raycaster = true;
                }
                if (o == rootObject) {
                    break;
                }
            }
            m = m * chain;
            if (SceneObject* parent = object.Parent()) {
                // Read from the parent, because Walk applies this canvas's own group itself.
                const CanvasGroup::State groups = CanvasGroup::Of(*parent);
                w.alpha = groups.alpha;
                w.blocks = groups.blocksRaycasts;
            }
        }
        Walk(s, object, m, w, canvas);
    }
    return s.ui;
}

namespace {

// Records the frame into the painter's list.
void Record(State& s, SDL_Renderer* renderer, int width, int height) {
    Painter& painter = s.painter;
    painter.Begin(renderer, width, height);
    Camera* camera = Camera::Main();
    painter.Clear(camera != nullptr ? camera->backgroundColor : Color::Black());
    if (camera != nullptr) {
        const Matrix4 worldToScreen = camera->WorldToScreenMatrix();
        // Sorts and walks a copy, so that a renderer's Draw can add or remove renderers without
        // disturbing this loop.
        s.sortedRenderers.assign(s.renderers.begin(), s.renderers.end());
        std::sort(s.sortedRenderers.begin(), s.sortedRenderers.end(),
                  [](const RendererEntry& a, const RendererEntry& b) {
                      const int la = SortingLayers::Value(a.renderer->sortingLayer);
                      const int lb = SortingLayers::Value(b.renderer->sortingLayer);
                      if (la != lb) {
                          return la < lb;
                      }
                      if (a.renderer->sortingOrder != b.renderer->sortingOrder) {
                          return a.renderer->sortingOrder < b.renderer->sortingOrder;
                      }
                      return a.sequence < b.sequence;
                  });
        for (const RendererEntry& e : s.sortedRenderers) {
            if (e.renderer->IsAlive() && e.renderer->IsActiveAndEnabled()) {
                Guarded([&] { e.renderer->Draw(painter, worldToScreen); });
            }
        }
    }
    for (const RenderSystem::UiItem& item : RenderSystem::CollectUI()) {
        Guarded([&] { item.graphic->Draw(painter, item.toScreen, item.alpha); });
    }
    // Counts what was recorded, even if the retained path then redraws only a part of it. Taken
    // here because Present swaps the painter's list with that of the frame before.
    s.lastQuads = painter.QuadCount();
}

} // namespace

void RenderSystem::DrawFrame(SDL_Renderer* renderer, int width, int height) {
    State& s = S();
    Record(s, renderer, width, height);
    s.painter.Flush();
    TextureSource::FrameDrawn(renderer);
}

void RenderSystem::DrawRetained(SDL_Renderer* renderer, int width, int height, Uint32 surfaceFormat) {
    State& s = S();
    Record(s, renderer, width, height);
    // After this call the painter's list holds the previous frame's commands, so nothing may read
    // it as the current frame.
    s.retained.Present(renderer, width, height, surfaceFormat, s.painter.List());
    TextureSource::FrameDrawn(renderer);
}

void RenderSystem::RedrawWhole() {
    S().retained.Invalidate();
}

void RenderSystem::ForgetRenderer(SDL_Renderer* renderer) {
    S().retained.Forget(renderer);
}

const RetainedFrame& RenderSystem::Retained() {
    return S().retained;
}

int RenderSystem::LastQuadCount() {
    return S().lastQuads;
}

} // namespace Platform
