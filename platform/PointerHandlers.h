#pragma once
// What components implement to hear the pointer. A press and release over the same handler is a click. The
// handler of an event is the first object, from the one hit up through its parents, with a component that
// implements the interface; every such component on that object is called.

#include "platform/Math.h"

namespace Platform {

struct PointerEventData {
    Vector2 position{};      // screen pixels, origin bottom left
    Vector2 pressPosition{}; // where the pointer went down
    int pointerId = 0;
};

class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;
    // Whether a click would be taken now (a button that is not interactable takes none); the keyboard and
    // gamepad focus rests only on handlers that would.
    [[nodiscard]] virtual bool AcceptsClick() const { return true; }

protected:
    ~IPointerClickHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& data) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& data) = 0;

protected:
    ~IPointerExitHandler() = default;
};

} // namespace Platform
