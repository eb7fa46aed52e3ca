#include "framework/ui/FocusNavigator.h"

#include "framework/ui/UiManagementSystem.h"
#include "platform/RenderSystem.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarvo::UI {

using Platform::EventSystem;
using Platform::InputAction;
using Platform::Rect;
using Platform::SceneObject;
using Platform::Vector2;
using Target = EventSystem::ClickTarget;
using Implementation::ViewComponent;

namespace {

// Above every view and the ads' own screens.
constexpr int HighlightSortingOrder = 32100;
const Platform::Color Dark = Platform::Color::Rgb(0x1b1446);
const Platform::Color Bright = Platform::Color::Rgb(0xffd83d);

bool IsAncestor(const SceneObject& ancestor, const SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

// Rows from the top of the screen, each from the left: elements whose middles lie within half the smaller
// height of each other share a row.
void SortInReadingOrder(std::vector<Target>& targets) {
    std::sort(targets.begin(), targets.end(),
              [](const Target& a, const Target& b) { return a.screen.Center().y > b.screen.Center().y; });
    std::size_t rowStart = 0;
    for (std::size_t i = 1; i <= targets.size(); ++i) {
        bool newRow = i == targets.size();
        if (!newRow) {
            const Rect& first = targets[rowStart].screen;
            const Rect& here = targets[i].screen;
            newRow = first.Center().y - here.Center().y > std::min(first.height, here.height) / 2;
        }
        if (newRow) {
            std::sort(targets.begin() + static_cast<std::ptrdiff_t>(rowStart),
                      targets.begin() + static_cast<std::ptrdiff_t>(i), [](const Target& a, const Target& b) {
                          return a.screen.Center().x < b.screen.Center().x;
                      });
            rowStart = i;
        }
    }
}

// Where `to` lies from `from` in the direction: ahead (it reaches further that way than `from` and starts
// beyond `from`'s own start, so that a wide neighbour half behind is not ahead), the gap between their facing
// edges, the offset of their middles across, and whether the two overlap across the direction (then `to` is
// straight ahead).
struct Reach {
    bool ahead;
    float along;
    float across;
    bool inLine;
};

Reach ReachOf(const Rect& from, const Rect& to, InputAction direction) {
    const Vector2 a = from.Center();
    const Vector2 b = to.Center();
    const bool rows = to.YMin() < from.YMax() && to.YMax() > from.YMin();
    const bool columns = to.XMin() < from.XMax() && to.XMax() > from.XMin();
    switch (direction) {
    case InputAction::Right:
        return {from.XMin() < to.XMin() && from.XMax() < to.XMax(), std::max(0.0f, to.XMin() - from.XMax()),
                std::abs(b.y - a.y), rows};
    case InputAction::Left:
        return {from.XMax() > to.XMax() && from.XMin() > to.XMin(), std::max(0.0f, from.XMin() - to.XMax()),
                std::abs(b.y - a.y), rows};
    case InputAction::Up:
        return {from.YMin() < to.YMin() && from.YMax() < to.YMax(), std::max(0.0f, to.YMin() - from.YMax()),
                std::abs(b.x - a.x), columns};
    default:
        return {from.YMax() > to.YMax() && from.YMin() > to.YMin(), std::max(0.0f, from.YMin() - to.YMax()),
                std::abs(b.x - a.x), columns};
    }
}

} // namespace

FocusNavigator& FocusNavigator::Create(UiManagementSystem& system) {
    SceneObject* object = SceneObject::CreateWith<Platform::RectTransform>("Focus");
    Platform::SceneManager::DontDestroyOnLoad(object);
    auto* canvas = object->AddComponent<Platform::Canvas>();
    canvas->SetSortingOrder(HighlightSortingOrder);
    auto* navigator = object->AddComponent<FocusNavigator>();
    navigator->_system = &system;
    navigator->_targets.reserve(64);
    SceneObject* highlight = SceneObject::CreateWith<Platform::RectTransform>("Highlight", object);
    Platform::RectTransform::Ensure(*highlight).Stretch();
    navigator->_highlight = highlight;
    for (std::size_t i = 0; i < navigator->_bars.size(); ++i) {
        SceneObject* bar = SceneObject::CreateWith<Platform::RectTransform>("Bar", highlight);
        auto* image = bar->AddComponent<Platform::Image>();
        image->raycastTarget = false;
        // Bars 4..7 are the bright frame; the others are its dark edges.
        image->color = i / 4 == 1 ? Bright : Dark;
        auto& rect = Platform::RectTransform::Ensure(*bar);
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        navigator->_bars[i] = image;
    }
    highlight->SetActive(false);
    return *navigator;
}

void FocusNavigator::SetShown(bool shown) {
    _shown = shown;
    if (!shown) {
        HideHighlight();
    }
}

void FocusNavigator::MoveWithin(SceneObject& container) {
    _within = &container;
}

bool FocusNavigator::InTargets(const SceneObject* object) const {
    return TargetOf(object) != nullptr;
}

const Target* FocusNavigator::TargetOf(const SceneObject* object) const {
    if (object == nullptr) {
        return nullptr;
    }
    auto it = std::find_if(_targets.begin(), _targets.end(),
                           [object](const Target& target) { return target.object == object; });
    return it != _targets.end() ? &*it : nullptr;
}

const std::vector<Target>& FocusNavigator::Targets() {
    Gather();
    return _targets;
}

void FocusNavigator::Gather() {
    // The top view's own elements and the world's (a board the view plays on); not the banner ads or other
    // canvases beside the view. Under an overlay, or when none of them can be reached, whatever can: a
    // full-screen ad's close.
    const auto& reachable = EventSystem::ClickTargets();
    ViewComponent* view = _view.Get();
    _targets.clear();
    for (const Target& target : reachable) {
        if (!_overlaid &&
            (!target.ui || (view != nullptr && IsAncestor(view->GetSceneObject(), target.object)))) {
            _targets.push_back(target);
        }
    }
    if (_targets.empty()) {
        _targets.assign(reachable.begin(), reachable.end());
    }
    SortInReadingOrder(_targets);
}

SceneObject* FocusNavigator::FirstInReadingOrder() const {
    return _targets.empty() ? nullptr : _targets.front().object;
}

SceneObject* FocusNavigator::Nearest(Vector2 point, bool ui) const {
    // Of the same kind first: a tile that goes hands the focus to another tile of the board, not to a button
    // that happens to be nearer.
    SceneObject* best = nullptr;
    bool bestSameKind = false;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Target& target : _targets) {
        const Vector2 d = target.screen.Center() - point;
        const float distance = d.x * d.x + d.y * d.y;
        const bool sameKind = target.ui == ui;
        if ((sameKind && !bestSameKind) || (sameKind == bestSameKind && distance < bestDistance)) {
            bestDistance = distance;
            bestSameKind = sameKind;
            best = target.object;
        }
    }
    return best;
}

SceneObject* FocusNavigator::Next(SceneObject* from, InputAction action) {
    const Target* origin = TargetOf(from);
    if (origin == nullptr) {
        return from;
    }
    if (action == InputAction::Next || action == InputAction::Previous) {
        const auto index = static_cast<std::size_t>(origin - _targets.data());
        const std::size_t count = _targets.size();
        return _targets[(action == InputAction::Next ? index + 1 : index + count - 1) % count].object;
    }
    if (action != InputAction::Up && action != InputAction::Down && action != InputAction::Left &&
        action != InputAction::Right) {
        return from;
    }
    // Straight ahead first, the nearest along the direction, then the least off the line; else whatever
    // lies ahead, weighing distance along the direction far more than across it.
    const Target* best = nullptr;
    Reach bestReach{};
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& target : _targets) {
        if (&target == origin) {
            continue;
        }
        const Reach reach = ReachOf(origin->screen, target.screen, action);
        if (!reach.ahead) {
            continue;
        }
        const float score = 13 * reach.along * reach.along + reach.across * reach.across;
        bool better = false;
        if (best == nullptr) {
            better = true;
        } else if (reach.inLine != bestReach.inLine) {
            better = reach.inLine;
        } else if (reach.inLine) {
            better = reach.along < bestReach.along - 0.5f ||
                     (std::abs(reach.along - bestReach.along) <= 0.5f && reach.across < bestReach.across);
        } else {
            better = score < bestScore;
        }
        if (better) {
            best = &target;
            bestReach = reach;
            bestScore = score;
        }
    }
    return best != nullptr ? best->object : from;
}

void FocusNavigator::TrackTopView() {
    ViewComponent* top = nullptr;
    const auto& dialogs = _system->DialogLayer().Views();
    for (auto it = dialogs.rbegin(); it != dialogs.rend() && top == nullptr; ++it) {
        ViewComponent* view = it->Get();
        if (view != nullptr && view->IsDisplayed() && dynamic_cast<ViewShading*>(view) == nullptr) {
            top = view;
        }
    }
    ViewScreen* screen = _system->ActiveScreen();
    if (top == nullptr && screen != nullptr && screen->IsDisplayed()) {
        top = screen;
    }
    if (_coveredScreen.Get() != nullptr && _coveredScreen.Get() != screen) {
        // The screen changed under the dialog: its focus is no longer wanted.
        _coveredScreen.Reset();
        _coveredFocus.Reset();
    }
    if (top == _view.Get()) {
        return;
    }
    // Under an overlay the views' focus waits aside; the overlay's own stays.
    Platform::Ref<SceneObject>& focus = _overlaid ? _focusUnderOverlay : _current;
    ViewComponent* previous = _view.Get();
    if (previous != nullptr && previous == screen && top != screen) {
        _coveredScreen = screen;
        _coveredFocus = focus;
        _coveredMoved = !_overlaid && _moved;
    }
    _view = top;
    focus.Reset();
    _moved = false;
    if (top != nullptr && top == _coveredScreen.Get()) {
        // Where the player had put it; or, when the player had not moved it yet, where the screen wants it
        // now (its board may have been dealt meanwhile).
        focus = _coveredFocus;
        _moved = !_overlaid && _coveredMoved && focus.Get() != nullptr;
        _coveredScreen.Reset();
        _coveredFocus.Reset();
    }
}

void FocusNavigator::TrackOverlay() {
    const Vector2 middle(static_cast<float>(Platform::RenderSystem::ScreenWidth()) / 2,
                         static_cast<float>(Platform::RenderSystem::ScreenHeight()) / 2);
    const EventSystem::Hit hit = EventSystem::Raycast(middle);
    bool overlaid = hit.ui && hit.object != nullptr;
    if (ViewShading* shading = _system->Shading();
        overlaid && shading != nullptr && IsAncestor(shading->GetSceneObject(), hit.object)) {
        overlaid = false;
    }
    for (const Implementation::Layer* layer : {&_system->ScreenLayer(), &_system->DialogLayer()}) {
        for (const auto& view : layer->Views()) {
            if (overlaid && view.Get() != nullptr && IsAncestor(view->GetSceneObject(), hit.object)) {
                overlaid = false;
            }
        }
    }
    if (overlaid == _overlaid) {
        return;
    }
    _overlaid = overlaid;
    if (overlaid) {
        _focusUnderOverlay = _current;
        _current.Reset();
    } else {
        // The view's focus starts again where the view wants it, as when the view came: what the player
        // left it on may be unavailable for a moment (a video that reloads), and a neighbour taken in its
        // place, such as declining the offer, is not what a press right after the overlay should hit.
        _current = _focusUnderOverlay;
        _focusUnderOverlay.Reset();
    }
    _moved = false;
}

bool FocusNavigator::ViewTakesInput() {
    TrackTopView();
    TrackOverlay();
    if (_overlaid) {
        // The overlay takes every press, whether or not the view under it is ready for them.
        return true;
    }
    ViewComponent* view = _view.Get();
    if (view == nullptr || view->IsTransition() || !view->Interactable()) {
        return false;
    }
    // A dialog has closed and its shading still fades over the screen.
    ViewShading* shading = _system->Shading();
    return shading == nullptr || !shading->IsDisplayed() || view != _system->ActiveScreen();
}

bool FocusNavigator::Settle() {
    if (!ViewTakesInput()) {
        return false;
    }
    ViewComponent* view = _view.Get();
    Gather();
    if (SceneObject* container = _within.Get()) {
        for (const Target& target : _targets) {
            if (IsAncestor(*container, target.object)) {
                _current = target.object;
                _moved = true;
                _within.Reset();
                break;
            }
        }
    }
    if (!_moved && !_overlaid) {
        // Until the player moves, the focus follows where the view wants it to start.
        if (SceneObject* first = view->FirstFocus(); InTargets(first)) {
            _current = first;
        }
    }
    if (!InTargets(_current.Get())) {
        _current = _moved ? Nearest(_lastCentre, _lastUi) : FirstInReadingOrder();
    }
    if (const Target* target = TargetOf(_current.Get())) {
        _lastCentre = target->screen.Center();
        _lastUi = target->ui;
    }
    return true;
}

void FocusNavigator::Perform(InputAction action) {
    SceneObject* current = _current.Get();
    if (action == InputAction::Submit) {
        if (current != nullptr) {
            _moved = true;
            Platform::EventSystem::Activate(*current);
        }
        return;
    }
    if (SceneObject* next = Next(current, action); next != current) {
        _moved = true;
        _current = next;
        if (const Target* target = TargetOf(next)) {
            _lastCentre = target->screen.Center();
            _lastUi = target->ui;
        }
    }
}

void FocusNavigator::Update() {
    if (_system == nullptr) {
        return;
    }
    if (Platform::Input::LastDevice() == Platform::InputDevice::Pointer) {
        SetShown(false);
    }
    const auto actions = Platform::Input::Actions();
    const bool navigating = std::any_of(actions.begin(), actions.end(),
                                        [](InputAction action) { return action != InputAction::Back; });
    if (!navigating || !Settle()) {
        return;
    }
    for (InputAction action : actions) {
        if (action == InputAction::Back) {
            continue;
        }
        if (!_shown) {
            // The first press shows where the focus is, and does nothing else.
            _shown = true;
            continue;
        }
        Perform(action);
        if (action == InputAction::Submit) {
            // What was activated may change every target; the next presses wait for the next frame's.
            break;
        }
    }
}

void FocusNavigator::LateUpdate() {
    if (_system == nullptr) {
        return;
    }
    if (!_shown) {
        TrackTopView();
        return;
    }
    if (!ViewTakesInput()) {
        HideHighlight();
        return;
    }
    // Most frames the focus stays where it is: only that element is looked at, not every target.
    SceneObject* first = _moved || _overlaid ? nullptr : _view->FirstFocus();
    SceneObject* candidate = first != nullptr ? first : _current.Get();
    Target target;
    if (_within.Get() == nullptr && candidate != nullptr && EventSystem::ClickTargetOf(*candidate, target)) {
        _current = candidate;
    } else if (!Settle() || TargetOf(_current.Get()) == nullptr) {
        HideHighlight();
        return;
    } else {
        target = *TargetOf(_current.Get());
    }
    _lastCentre = target.screen.Center();
    _lastUi = target.ui;
    PlaceHighlight(target.screen);
}

void FocusNavigator::HideHighlight() {
    if (SceneObject* highlight = _highlight.Get(); highlight != nullptr && highlight->ActiveSelf()) {
        highlight->SetActive(false);
    }
}

void FocusNavigator::PlaceHighlight(const Rect& around) {
    SceneObject* highlight = _highlight.Get();
    if (highlight == nullptr) {
        return;
    }
    // Line widths follow the screen, so that the frame reads the same on a small phone and a tablet.
    const float unit =
        std::max(1.0f, std::round(static_cast<float>(Platform::RenderSystem::ScreenHeight()) / 240));
    const float widths[3] = {unit, 2 * unit, unit};
    // From the outside in: the dark edge, the bright frame, the dark edge inside it.
    Rect ring = around;
    const float outside = 2 * unit;
    ring = Rect::MinMax(ring.XMin() - outside, ring.YMin() - outside, ring.XMax() + outside,
                        ring.YMax() + outside);
    for (int layer = 0; layer < 3; ++layer) {
        const float w = widths[layer];
        const Rect bars[4] = {
            {ring.x, ring.y, w, ring.height},
            {ring.XMax() - w, ring.y, w, ring.height},
            {ring.x + w, ring.y, ring.width - 2 * w, w},
            {ring.x + w, ring.YMax() - w, ring.width - 2 * w, w},
        };
        for (int side = 0; side < 4; ++side) {
            Platform::Image* image = _bars[static_cast<std::size_t>(layer * 4 + side)].Get();
            if (image == nullptr) {
                continue;
            }
            auto& rect = image->GetRectTransform();
            rect.SetAnchoredPosition({bars[side].x, bars[side].y});
            rect.SetSizeDelta({std::max(bars[side].width, 0.0f), std::max(bars[side].height, 0.0f)});
        }
        ring = Rect::MinMax(ring.XMin() + w, ring.YMin() + w, ring.XMax() - w, ring.YMax() - w);
    }
    if (!highlight->ActiveSelf()) {
        highlight->SetActive(true);
    }
}

} // namespace Tarvo::UI
