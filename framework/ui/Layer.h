#pragma once
// An ordered list of views that owns their drawing order: the views' canvas sorting orders are handed out
// from a base value in fixed steps, bottom to top.

#include "platform/Ref.h"

#include <vector>

namespace Tarvo::UI::Implementation {

class ViewComponent;

class Layer {
public:
    Layer(int orderBase, int orderMax, int orderStep);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer();

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(_views.size()); }
    void Clear();
    void Remove(ViewComponent& view);
    void PushToTop(ViewComponent& view);
    void PushToBack(ViewComponent& view);
    // Suspends every view, bottom to top.
    void NotifySuspend();
    // Resumes the topmost view, if any.
    void NotifyTopResume();

    // Bottom to top; entries may read empty when their view has been destroyed.
    [[nodiscard]] const std::vector<Platform::Ref<ViewComponent>>& Views() const noexcept { return _views; }
    [[nodiscard]] ViewComponent* Top() const;
    [[nodiscard]] int OrderTop() const noexcept { return _orderTop; }

private:
    void Stack(ViewComponent& view);
    void Unsubscribe();
    void Sort();
    void Ordering();
    void OnViewDestroying(ViewComponent& view);

    std::vector<Platform::Ref<ViewComponent>> _views;
    int _orderBase;
    int _orderMax;
    int _orderStep;
    int _orderTop;
};

} // namespace Tarvo::UI::Implementation
