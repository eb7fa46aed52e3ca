#pragma once
// A clickable selectable: a click while interactable raises EventClick.

#include "platform/Delegate.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

#include <utility>

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] Event<>& EventClick() noexcept { return _eventClick; }
    // Clicks it as the pointer would (does nothing when not interactable).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;
    [[nodiscard]] bool AcceptsClick() const override { return IsInteractable(); }

private:
    Event<> _eventClick;
};

// Subscribes a handler to the clicks of an authored button; nothing when the reference is empty (a template
// may leave the button out).
inline void OnClick(const Ref<Button>& button, Delegate<void()> handler) {
    if (Button* target = button.Get()) {
        target->EventClick().Add(std::move(handler));
    }
}
// The receiver's method on every click: OnClick<&Screen::ButtonExitOnClicked>(buttonExit, this).
template <auto Method, class Receiver> void OnClick(const Ref<Button>& button, Receiver* receiver) {
    OnClick(button, Delegate<void()>::Bind<Method>(receiver));
}

} // namespace Platform
