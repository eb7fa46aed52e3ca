/*
 * Keeps a bottom-to-top list of views and turns list positions into drawing orders. A push adds
 * the view if it is not yet listed, gives it a temporary order beyond the others, sorts the list
 * by order and renumbers it from the base, so the order stored in a view is both the sort key and
 * the result. While a view is listed, the layer holds one handler on its destroy event, which
 * takes the view off the list.
 */
#include "framework/ui/Layer.h"

#include "framework/core/Loop.h"
#include "framework/ui/ViewComponent.h"
#include "framework/ui/ViewShading.h"
#include "platform/Console.h"

#include <algorithm>

namespace Tarvo::UI::Implementation {

namespace {
using Handler = Platform::Delegate<void(ViewComponent&)>;
}

Layer::Layer(int orderBase, int orderMax, int orderStep)
    : _orderBase(orderBase), _orderMax(orderMax), _orderStep(orderStep), _orderTop(orderBase) {}

// The handlers are bound to this layer, so they must go before it does, or a view destroyed later
// would call into freed memory.
Layer::~Layer() {
    Unsubscribe();
}

void Layer::Unsubscribe() {
    for (auto& view : _views) {
        if (ViewComponent* v = view.Get()) {
            v->EventDestroy.Remove(Handler::Bind<&Layer::OnViewDestroying>(this));
        }
    }
}

void Layer::Clear() {
    // A view stacked again subscribes again: one left subscribed would gain a handler with every stacking.
    Unsubscribe();
    _views.clear();
}

// The remaining views keep their orders, so a gap can stay in the numbering until the next push.
void Layer::Remove(ViewComponent& view) {
    view.EventDestroy.Remove(Handler::Bind<&Layer::OnViewDestroying>(this));
    auto it = std::find_if(_views.begin(), _views.end(),
                           [&](const Platform::Ref<ViewComponent>& v) { return v.Identity() == &view; });
    if (it != _views.end()) {
        _views.erase(it);
    }
}

// A view already listed is left where it is, which keeps it to one entry and one destroy handler;
// the caller moves it through its order.
void Layer::Stack(ViewComponent& view) {
    for (const auto& v : _views) {
        if (v.Identity() == &view) {
            return;
        }
    }
    view.EventDestroy.Add(Handler::Bind<&Layer::OnViewDestroying>(this));
    _views.emplace_back(&view);
}

// With base 100, step 10 and maximum 200, pushing the lowest of the views at 100, 110 and 120
// gives it 200 for a moment; sorting puts it last and renumbering leaves it at 120.
void Layer::PushToTop(ViewComponent& view) {
    Stack(view);
    view.SetOrder(_orderMax);
    Sort();
    Ordering();
}

void Layer::PushToBack(ViewComponent& view) {
    Stack(view);
    // One below the base is lower than any order handed out here, so the sort brings the view to
    // the front.
    view.SetOrder(_orderBase - 1);
    Sort();
    Ordering();
}

void Layer::Sort() {
    // Destroyed views sort to the top, where ordering skips them.
    std::sort(_views.begin(), _views.end(),
              [](const Platform::Ref<ViewComponent>& a, const Platform::Ref<ViewComponent>& b) {
                  ViewComponent* va = a.Get();
                  ViewComponent* vb = b.Get();
                  if (va == vb) {
                      return false;
                  }
                  if (va == nullptr) {
                      return false;
                  }
                  if (vb == nullptr) {
                      return true;
                  }
                  return va->Order() < vb->Order();
              });
}

void Layer::Ordering() {
    int order = _orderBase;
    for (auto& entry : _views) {
        ViewComponent* view = entry.Get();
        if (view == nullptr) {
            Platform::Console::Error("View is null on Layer");
            continue;
        }
        view->SetOrder(order);
        order += _orderStep;
    }
    // This is the first free order, not the topmost view's: three views from base 100 in steps of
    // 10 get 100, 110 and 120, and this becomes 130.
    _orderTop = order;
    if (_orderTop >= _orderMax) {
        Platform::Console::Error("Order index out of range. Current " + std::to_string(_orderTop) +
                                 " but max " + std::to_string(_orderMax));
    }
}

void Layer::NotifySuspend() {
    // A suspend may change the list (a view destroyed in its hook); walk a copy.
    auto views = _views;
    for (auto& entry : views) {
        if (ViewComponent* view = entry.Get()) {
            view->Suspend();
        }
    }
}

void Layer::NotifyTopResume() {
    if (ViewComponent* top = Top()) {
        top->Resume();
    }
}

// Null means either an empty list or a last entry whose view has been destroyed.
ViewComponent* Layer::Top() const {
    return _views.empty() ? nullptr : _views.back().Get();
}

void Layer::OnViewDestroying(ViewComponent& view) {
    Remove(view);
    if (dynamic_cast<ViewShading*>(&view) != nullptr && !Tarvo::Loop::IsQuitting()) {
        Platform::Console::Warning("Shading destroyed before hiding all dialogs");
    }
}

} // namespace Tarvo::UI::Implementation
