#pragma once
// Pointer, keyboard and gamepad input. Drivers queue what the platform reports; at the start of each frame
// the queue is delivered: pointer events to the routing subscribers (the UI event dispatcher, world click
// areas), keys and gamepad buttons to the per-frame state. Keys and buttons also become actions, what the
// player asks for whatever the device: the arrows and the D-pad move, Enter, Space and A submit, Escape and B
// go back. Positions are in screen pixels of the logical screen, origin at the bottom left.

#include "platform/Event.h"
#include "platform/Math.h"

#include <span>

namespace Platform {

enum class Key { Unknown, Escape, Enter, Space, Tab, Backspace, Left, Right, Up, Down, F11 };

// The buttons of a gamepad as SDL's game controller interface names them.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};

enum class InputAction { Up, Down, Left, Right, Next, Previous, Submit, Back };

// The kind of device that gave the latest press.
enum class InputDevice { None, Pointer, Keyboard, Gamepad };

struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type type = Type::Down;
    Vector2 position{};
    int pointerId = 0;
};

class Input {
public:
    static void QueuePointer(const PointerEvent& event);
    // A key press; shift matters for Tab, which moves backwards with it.
    static void QueueKey(Key key, bool shift = false);
    static void QueueGamepadButton(GamepadButton button);
    // Delivers the queued events of this frame; called by the application at the start of the frame.
    static void DeliverQueued();

    [[nodiscard]] static bool GetKeyDown(Key key);
    [[nodiscard]] static bool GetButtonDown(GamepadButton button);
    [[nodiscard]] static bool GetActionDown(InputAction action);
    // GetActionDown, and takes the action: what lies on top of the game (a full-screen ad) acts on it, and
    // later readers in the same frame see it no more.
    [[nodiscard]] static bool UseActionDown(InputAction action);
    // The actions of this frame in the order of their presses.
    [[nodiscard]] static std::span<const InputAction> Actions();
    [[nodiscard]] static InputDevice LastDevice();
    // The action a key or button stands for, if any.
    [[nodiscard]] static bool ActionOf(Key key, bool shift, InputAction& action);
    [[nodiscard]] static bool ActionOf(GamepadButton button, InputAction& action);

    [[nodiscard]] static Vector2 PointerPosition();
    [[nodiscard]] static bool IsPointerPressed();

    // Every pointer event, in order, at the start of the frame in which it arrived.
    static Event<const PointerEvent&>& EventPointer();
    static Event<Key>& EventKeyDown();
};

} // namespace Platform
