#pragma once
// Pointer and keyboard input. Drivers queue what the platform reports; at the start of each frame the queue
// is delivered: pointer events to the routing subscribers (the UI event dispatcher, world click areas), keys
// to the per-frame key state. Positions are in screen pixels of the logical screen, origin at the bottom
// left.

#include "platform/Event.h"
#include "platform/Math.h"

namespace Platform {

enum class Key { Unknown, Escape, Enter, Space, Tab, Backspace, Left, Right, Up, Down, F11 };

struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type type = Type::Down;
    Vector2 position{};
    int pointerId = 0;
};

class Input {
public:
    static void QueuePointer(const PointerEvent& event);
    static void QueueKey(Key key);
    // Delivers the queued events of this frame; called by the application at the start of the frame.
    static void DeliverQueued();

    [[nodiscard]] static bool GetKeyDown(Key key);
    [[nodiscard]] static Vector2 PointerPosition();
    [[nodiscard]] static bool IsPointerPressed();

    // Every pointer event, in order, at the start of the frame in which it arrived.
    static Event<const PointerEvent&>& EventPointer();
    static Event<Key>& EventKeyDown();
};

} // namespace Platform
