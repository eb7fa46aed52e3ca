/*
 * Turns pointer events into handler calls and lists what a tap can reach. Route finds the object
 * under the pointer through a raycast, climbs from it to the nearest ancestor with the wanted
 * handler, and remembers the press per pointer until the release decides whether it was a click.
 * The target queries run the same raycast at the middle of each candidate, so they agree with what
 * a real tap would hit. Presses, hover and the reused lists live in one shared state, which a
 * later query overwrites.
 */
#include "platform/ui/EventSystem.h"

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/ClickArea2D.h"
#include "platform/RenderSystem.h"
#include "platform/SceneObject.h"
#include "platform/SortingLayers.h"
#include "platform/SpriteRenderer.h"
#include "platform/Statics.h"
#include "platform/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Platform {

namespace {

// One pointer held down; a negative pointerId marks a free slot. The objects are kept as
// references because handlers run between press and release and may change the scene.
struct Press {
    int pointerId = -1;
    Ref<SceneObject> pressed; // the down handler's object
    Ref<SceneObject> clicked; // the click handler's object at the press
    Vector2 position{};
};

struct WorldKey {
    int layer;
    int order;
    float z;
    long sequence;
};

// A click area as the pointer finds it at this moment: its corners in the world and its place in the order.
struct AreaView {
    ClickArea2D* area;
    Vector2 corners[4];
    WorldKey key;
};

struct State {
    // Serial of the application whose input is subscribed, compared in Attach.
    std::uint64_t app = 0;
    std::array<Press, 10> presses;
    // There is one hovered object for all pointers, so a move of any of them can change it.
    Ref<SceneObject> hovered;
    std::vector<EventSystem::ClickTarget> targets;
    std::vector<AreaView> areas;

    State() {
        targets.reserve(64);
        areas.reserve(64);
    }
};

State& S() {
    static ProcessWide<State> state;
    return state.Get();
}

// A handler on a disabled component counts as absent, so the search in HandlerOf goes on to the
// ancestors.
template <class I> bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<I*>(c.get()) != nullptr && c->IsAlive() && c->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// Climbs from the hit object itself upward, so a hit on a label inside a button resolves to the
// button. Null in gives null out.
template <class I> SceneObject* HandlerOf(SceneObject* hit) {
    for (SceneObject* o = hit; o != nullptr; o = o->Parent()) {
        if (HasHandler<I>(*o)) {
            return o;
        }
    }
    return nullptr;
}

template <class I, class F> void Execute(SceneObject* object, F&& call) {
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    // By index: a handler may add components.
    const std::size_t count = object->Components().size();
    // The count is taken before the first call, so components added by a handler wait for the next
    // event; the second test covers a list that a handler made shorter.
    for (std::size_t i = 0; i < count && i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        // Checked right before each call, since an earlier handler may have disabled or destroyed
        // this component.
        if (auto* handler = dynamic_cast<I*>(c);
            handler != nullptr && c->IsAlive() && c->IsActiveAndEnabled()) {
            Guarded([&] { call(*handler); });
        }
    }
}

// Finds the slot of a pointer that is already down, or claims a free one when create is set.
// Searching for the id first means a repeated press reuses its slot. Null when nothing matches, or
// when all ten slots are taken.
Press* FindPress(int pointerId, bool create) {
    auto& presses = S().presses;
    for (Press& p : presses) {
        if (p.pointerId == pointerId) {
            return &p;
        }
    }
    if (!create) {
        return nullptr;
    }
    for (Press& p : presses) {
        if (p.pointerId < 0) {
            p.pointerId = pointerId;
            return &p;
        }
    }
    return nullptr;
}

void SetHover(SceneObject* hit, const PointerEventData& data) {
    State& s = S();
    SceneObject* next = HandlerOf<IPointerEnterHandler>(hit);
    SceneObject* previous = s.hovered.Get();
    // Compares handlers, not hit objects: moving between two children of the same enter handler
    // raises neither exit nor enter.
    if (next == previous) {
        return;
    }
    // The exit handler is looked up separately, from the old object upward, because the object
    // with the enter handler need not have an exit handler too.
    Execute<IPointerExitHandler>(HandlerOf<IPointerExitHandler>(previous),
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    s.hovered = next;
    Execute<IPointerEnterHandler>(next, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void OnPointer(const PointerEvent& event) {
    EventSystem::Route(event);
}

// Higher layer and order first, then nearer the camera, then the newest.
bool Above(const WorldKey& a, const WorldKey& b) {
    if (a.layer != b.layer) {
        return a.layer > b.layer;
    }
    if (a.order != b.order) {
        return a.order > b.order;
    }
    if (a.z != b.z) {
        return a.z < b.z;
    }
    return a.sequence > b.sequence;
}

// The click areas, looked at only once something needs them: most taps and targets are the UI's.
class LazyAreas {
public:
    explicit LazyAreas(std::vector<AreaView>& views) : _views(views) {}
    const std::vector<AreaView>& Get();

private:
    std::vector<AreaView>& _views;
    bool _made = false;
};

// Takes a snapshot of the active click areas. Clearing keeps the vector's capacity, so repeated
// queries rarely allocate.
void ViewAreas(std::vector<AreaView>& views) {
    views.clear();
    for (ClickArea2D* area : RenderSystem::ClickAreas()) {
        if (!area->IsAlive() || !area->IsActiveAndEnabled()) {
            continue;
        }
        AreaView& view = views.emplace_back();
        view.area = area;
        area->WorldCorners(view.corners);
        // Without a renderer on the same object the area sorts at layer value 0 and order 0, and
        // only depth and sequence tell it apart from others there.
        view.key = {0, 0, area->GetTransform().Position().z, area->Sequence()};
        if (const auto* renderer = area->GetSceneObject().GetComponent<Renderer>()) {
            view.key.layer = SortingLayers::Value(renderer->sortingLayer);
            view.key.order = renderer->sortingOrder;
        }
    }
}

const std::vector<AreaView>& LazyAreas::Get() {
    // Filled at most once per instance, so all lookups of one query see the same snapshot. The
    // vector behind it is the shared one, and a new instance refills it.
    if (!_made) {
        ViewAreas(_views);
        _made = true;
    }
    return _views;
}

// The pointer's target among the UI items of this frame, else among the world's click areas.
EventSystem::Hit RaycastIn(const std::vector<RenderSystem::UiItem>& items, LazyAreas& areas,
                           const Vector2& screen) {
    // Items come in drawing order, so going backwards meets the topmost graphic first and the
    // first hit wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) {
            continue;
        }
        // The graphic's plane as seen on the screen: screen = A * local + t.
        const Matrix4& m = it->toScreen;
        const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
        const float det = a * d - b * c;
        // A graphic squashed to a line or a point, such as one with scale 0, has no inverse and
        // cannot be hit.
        if (std::abs(det) < 1e-8f) {
            continue;
        }
        // Undoes the offset, then applies the inverse of the 2 by 2 part. With scale 2 and offset
        // (100, 50), screen point (120, 60) leaves (20, 10) and gives local (10, 5).
        const float x = screen.x - m[3][0];
        const float y = screen.y - m[3][1];
        const Vector2 local((d * x - b * y) / det, (-c * x + a * y) / det);
        if (it->graphic->HitLocal(local)) {
            return {&it->graphic->GetSceneObject(), true};
        }
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return {};
    }
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const AreaView* best = nullptr;
    // The areas are in no useful order here, so each one containing the point is compared with the
    // best so far.
    for (const AreaView& view : areas.Get()) {
        if (ClickArea2D::QuadContains(view.corners, {world.x, world.y}) &&
            (best == nullptr || Above(view.key, best->key))) {
            best = &view;
        }
    }
    return best != nullptr ? EventSystem::Hit{&best->area->GetSceneObject(), false} : EventSystem::Hit{};
}

// Stricter than HasHandler, as the handler must also accept the click now. HandlerOf does not ask
// this, so a button that is not interactable still stops the search and covers what lies behind
// it.
bool TakesClick(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (const auto* handler = dynamic_cast<const IPointerClickHandler*>(c.get());
            handler != nullptr && c->IsAlive() && c->IsActiveAndEnabled() && handler->AcceptsClick()) {
            return true;
        }
    }
    return false;
}

Rect Bounds(const Vector2 (&corners)[4]) {
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector2& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMax(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()),
                        std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax()));
}

// Keeps one entry per object. Further graphics widen its rectangle: spans 0 to 10 and 20 to 30
// become 0 to 30. The entry keeps its first place in the list and its first ui value.
void AddTarget(std::vector<EventSystem::ClickTarget>& targets, SceneObject* object, const Rect& screen,
               bool ui) {
    for (EventSystem::ClickTarget& target : targets) {
        if (target.object == object) {
            target.screen = Union(target.screen, screen);
            return;
        }
    }
    targets.push_back({object, screen, ui});
}

// Below this a graphic is not seen, whatever the pointer makes of it.
constexpr float VisibleAlpha = 0.05f;

} // namespace

void EventSystem::Attach() {
    if (!Application::Exists()) {
        return;
    }
    State& s = S();
    // Repeated calls within one application end here; a new serial subscribes again.
    if (s.app == Application::Current().Serial()) {
        return;
    }
    s.app = Application::Current().Serial();
    const auto handler = Event<const PointerEvent&>::Handler::Bind<&OnPointer>();
    // Removing first keeps the handler subscribed once even if the event still holds it from an
    // earlier application; twice would route each event twice.
    Input::EventPointer().Remove(handler);
    Input::EventPointer().Add(handler);
}

EventSystem::Hit EventSystem::Raycast(const Vector2& screen) {
    LazyAreas areas(S().areas);
    return RaycastIn(RenderSystem::CollectUI(), areas, screen);
}

namespace {

// The click targets of this moment into the list; only those of one object when it is given.
void CollectTargets(std::vector<EventSystem::ClickTarget>& targets, const SceneObject* only) {
    targets.clear();
    LazyAreas areas(S().areas);
    const auto& items = RenderSystem::CollectUI();
    for (const RenderSystem::UiItem& item : items) {
        // The two alphas multiply: 0.2 from the item and 0.2 from the graphic give 0.04, which is
        // under the limit.
        if (!item.raycastable || item.alpha * item.graphic->Alpha() < VisibleAlpha) {
            continue;
        }
        SceneObject* handler = HandlerOf<IPointerClickHandler>(&item.graphic->GetSceneObject());
        if (handler == nullptr || (only != nullptr && handler != only)) {
            continue;
        }
        const Rect local = item.graphic->GetRectTransform().GetRect();
        // All four corners are mapped because a rotated graphic needs the bounds of the whole
        // quad, not of two opposite corners.
        const Vector2 corners[4] = {
            Vector2(item.toScreen * Vector4(local.XMin(), local.YMin(), 0, 1)),
            Vector2(item.toScreen * Vector4(local.XMin(), local.YMax(), 0, 1)),
            Vector2(item.toScreen * Vector4(local.XMax(), local.YMax(), 0, 1)),
            Vector2(item.toScreen * Vector4(local.XMax(), local.YMin(), 0, 1)),
        };
        AddTarget(targets, handler, Bounds(corners), true);
    }
    const Camera* camera = Camera::Main();
    // An element of the UI has no world area to look for.
    const bool world = only == nullptr || only->GetComponent<ClickArea2D>() != nullptr || targets.empty();
    if (camera != nullptr && world) {
        for (const AreaView& view : areas.Get()) {
            SceneObject* handler = HandlerOf<IPointerClickHandler>(&view.area->GetSceneObject());
            if (handler == nullptr || (only != nullptr && handler != only)) {
                continue;
            }
            Vector2 corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = Vector2(camera->WorldToScreenPoint(Vector3(view.corners[i], 0)));
            }
            AddTarget(targets, handler, Bounds(corners), false);
        }
    }
    const Rect screen{0, 0, static_cast<float>(RenderSystem::ScreenWidth()),
                      static_cast<float>(RenderSystem::ScreenHeight())};
    // Runs after all rectangles are merged, because the point tested is the middle of the final
    // rectangle. The cheap tests come first and the raycast last, reusing the items and areas
    // already collected.
    std::erase_if(targets, [&](const EventSystem::ClickTarget& target) {
        const Vector2 centre = target.screen.Center();
        return !screen.Contains(centre) || !TakesClick(*target.object) ||
               HandlerOf<IPointerClickHandler>(RaycastIn(items, areas, centre).object) != target.object;
    });
}

} // namespace

const std::vector<EventSystem::ClickTarget>& EventSystem::ClickTargets() {
    CollectTargets(S().targets, nullptr);
    return S().targets;
}

bool EventSystem::ClickTargetOf(const SceneObject& object, ClickTarget& target) {
    auto& targets = S().targets;
    CollectTargets(targets, &object);
    if (targets.empty()) {
        return false;
    }
    // With a single object asked for, AddTarget merges everything into one entry, so the front is
    // the whole answer.
    target = targets.front();
    return true;
}

bool EventSystem::Activate(SceneObject& object) {
    // Asks only whether a handler takes the click. Being covered or off the screen does not
    // prevent it, unlike in ClickTargetOf.
    if (!object.IsAlive() || !object.ActiveInHierarchy() || !TakesClick(object)) {
        return false;
    }
    PointerEventData data;
    // The handlers still get a plausible position; an object without a screen point reports the
    // origin.
    if (!ScreenPointOf(object, data.position)) {
        data.position = {};
    }
    data.pressPosition = data.position;
    Execute<IPointerClickHandler>(&object, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

bool EventSystem::IsPointerOverUI(const Vector2& screen) {
    return Raycast(screen).ui;
}

void EventSystem::Route(const PointerEvent& event) {
    PointerEventData data;
    data.position = event.position;
    data.pointerId = event.pointerId;
    switch (event.type) {
    case PointerEvent::Type::Move: {
        SetHover(Raycast(event.position).object, data);
        break;
    }
    case PointerEvent::Type::Down: {
        SceneObject* hit = Raycast(event.position).object;
        SetHover(hit, data);
        Press* press = FindPress(event.pointerId, true);
        // No free slot: hover has already moved, but this pointer gets no press, and its release
        // will find none either.
        if (press == nullptr) {
            return;
        }
        data.pressPosition = event.position;
        // The slot is filled before the down handlers run, so the click handler is the one found
        // at the moment of the press.
        press->position = event.position;
        press->pressed = HandlerOf<IPointerDownHandler>(hit);
        press->clicked = HandlerOf<IPointerClickHandler>(hit);
        Execute<IPointerDownHandler>(press->pressed.Get(),
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        break;
    }
    case PointerEvent::Type::Up: {
        Press* press = FindPress(event.pointerId, false);
        if (press == nullptr) {
            return;
        }
        data.pressPosition = press->position;
        // Both objects are read out and the slot is freed before any handler runs, so a handler
        // that routes events for the same pointer starts with no leftover press.
        SceneObject* pressed = press->pressed.Get();
        SceneObject* clicked = press->clicked.Get();
        *press = Press{};
        if (pressed != nullptr) {
            // The release goes to the object that was pressed, or an ancestor of it, wherever the
            // pointer is now.
            Execute<IPointerUpHandler>(HandlerOf<IPointerUpHandler>(pressed),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        }
        // Looked up after the up handlers, which may have moved or hidden things.
        SceneObject* hit = Raycast(event.position).object;
        // Click handlers are compared, not hit objects, so pressing a button's label and releasing
        // on its icon still clicks.
        if (clicked != nullptr && clicked->IsAlive() && HandlerOf<IPointerClickHandler>(hit) == clicked) {
            Execute<IPointerClickHandler>(clicked, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        break;
    }
    }
}

bool EventSystem::ScreenPointOf(const SceneObject& object, Vector2& screen) {
    // UI graphics come first and need no camera; the first item belonging to the object decides.
    for (const auto& item : RenderSystem::CollectUI()) {
        if (&item.graphic->GetSceneObject() == &object) {
            const Vector2 center = item.graphic->GetRectTransform().GetRect().Center();
            screen = Vector2(item.toScreen * Vector4(center, 0, 1));
            return true;
        }
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr || !object.ActiveInHierarchy()) {
        return false;
    }
    Vector3 world = object.GetTransform().Position();
    if (const auto* area = object.GetComponent<ClickArea2D>()) {
        // Going through the transform lets the offset follow the object's rotation and scale.
        world = area->GetTransform().TransformPoint(Vector3(area->offset, 0));
    }
    const Vector3 p = camera->WorldToScreenPoint(world);
    screen = {p.x, p.y};
    return true;
}

void EventSystem::Click(const Vector2& screen, int pointerId) {
    // The press also moves the hover to the object hit, and the release leaves it there.
    Route({PointerEvent::Type::Down, screen, pointerId});
    Route({PointerEvent::Type::Up, screen, pointerId});
}

} // namespace Platform
