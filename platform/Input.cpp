/*
 * Collects presses and pointer events in two queues and turns them, once a frame, into state to
 * poll and events to subscribe to. The Queue methods only append; DeliverQueued takes both queues
 * over, translates presses through ActionOf, then raises the pointer events and after them the key
 * events. The polling methods read what the latest delivery left, from which UseActionDown can
 * remove an action early. It all lives in the one InputState behind S().
 */
#include "platform/Input.h"

#include "platform/Statics.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

struct KeyPress {
    Key key;
    bool shift;
};

// A key or a button, in the order of arrival: actions keep the order of presses across devices.
struct Press {
    // Tells which of the two fields below counts; the other holds a filler (Key::Unknown, or
    // GamepadButton::A for a key press). Readers test the device first, or each key press would
    // also read as button A.
    InputDevice device;
    KeyPress key;
    GamepadButton button;
};

struct InputState {
    std::vector<PointerEvent> pointerQueue;
    std::vector<Press> pressQueue;
    // Holds the pointer events being raised, apart from pointerQueue, so that a subscriber that
    // queues another event does not grow the vector under the loop; that event waits for the next
    // delivery.
    std::vector<PointerEvent> delivering;
    std::vector<Press> pressesThisFrame;
    std::vector<InputAction> actionsThisFrame;
    Vector2 pointer{};
    bool pressed = false;
    InputDevice lastDevice = InputDevice::None;
    Event<const PointerEvent&> eventPointer;
    Event<Key> eventKeyDown;

    InputState() {
        pointerQueue.reserve(64);
        pressQueue.reserve(16);
        delivering.reserve(64);
        pressesThisFrame.reserve(16);
        actionsThisFrame.reserve(16);
    }
};

InputState& S() {
    static ProcessWide<InputState> state;
    return state.Get();
}

} // namespace

void Input::QueuePointer(const PointerEvent& event) {
    S().pointerQueue.push_back(event);
}

void Input::QueueKey(Key key, bool shift) {
    S().pressQueue.push_back({InputDevice::Keyboard, {key, shift}, GamepadButton::A});
}

void Input::QueueGamepadButton(GamepadButton button) {
    S().pressQueue.push_back({InputDevice::Gamepad, {Key::Unknown, false}, button});
}

// Leaves action untouched when it returns false, as for Backspace and F11; shift changes the
// result for Tab alone.
bool Input::ActionOf(Key key, bool shift, InputAction& action) {
    switch (key) {
    case Key::Up:
        action = InputAction::Up;
        return true;
    case Key::Down:
        action = InputAction::Down;
        return true;
    case Key::Left:
        action = InputAction::Left;
        return true;
    case Key::Right:
        action = InputAction::Right;
        return true;
    case Key::Tab:
        action = shift ? InputAction::Previous : InputAction::Next;
        return true;
    case Key::Enter:
    case Key::Space:
        action = InputAction::Submit;
        return true;
    case Key::Escape:
        action = InputAction::Back;
        return true;
    default:
        return false;
    }
}

bool Input::ActionOf(GamepadButton button, InputAction& action) {
    switch (button) {
    case GamepadButton::DPadUp:
        action = InputAction::Up;
        return true;
    case GamepadButton::DPadDown:
        action = InputAction::Down;
        return true;
    case GamepadButton::DPadLeft:
        action = InputAction::Left;
        return true;
    case GamepadButton::DPadRight:
        action = InputAction::Right;
        return true;
    case GamepadButton::RightShoulder:
        action = InputAction::Next;
        return true;
    case GamepadButton::LeftShoulder:
        action = InputAction::Previous;
        return true;
    case GamepadButton::A:
    case GamepadButton::Start:
        action = InputAction::Submit;
        return true;
    case GamepadButton::B:
    case GamepadButton::Back:
        action = InputAction::Back;
        return true;
    default:
        return false;
    }
}

void Input::DeliverQueued() {
    auto& s = S();
    // Clearing before the swap drops the presses of the frame before and leaves pressQueue empty,
    // with its capacity kept.
    s.pressesThisFrame.clear();
    std::swap(s.pressesThisFrame, s.pressQueue);
    s.actionsThisFrame.clear();
    for (const Press& press : s.pressesThisFrame) {
        InputAction action{};
        bool mapped = press.device == InputDevice::Keyboard ? ActionOf(press.key.key, press.key.shift, action)
                                                            : ActionOf(press.button, action);
        if (mapped) {
            s.actionsThisFrame.push_back(action);
        }
        // Set for presses without an action too, such as button X. A pointer Down in the loop
        // below overrides it, whichever came first, since the two queues share no order.
        s.lastDevice = press.device;
    }
    s.delivering.clear();
    std::swap(s.delivering, s.pointerQueue);
    for (const PointerEvent& event : s.delivering) {
        // Position and pressed state change before the event is raised, so a subscriber polls
        // values that match its event. A Down and an Up of one frame leave pressed false
        // afterwards.
        s.pointer = event.position;
        if (event.type == PointerEvent::Type::Down) {
            s.pressed = true;
            s.lastDevice = InputDevice::Pointer;
        } else if (event.type == PointerEvent::Type::Up) {
            s.pressed = false;
        }
        s.eventPointer.Raise(event);
    }
    for (const Press& press : s.pressesThisFrame) {
        if (press.device == InputDevice::Keyboard) {
            s.eventKeyDown.Raise(press.key.key);
        }
    }
}

bool Input::GetKeyDown(Key key) {
    const auto& presses = S().pressesThisFrame;
    return std::any_of(presses.begin(), presses.end(), [key](const Press& press) {
        return press.device == InputDevice::Keyboard && press.key.key == key;
    });
}

bool Input::GetButtonDown(GamepadButton button) {
    const auto& presses = S().pressesThisFrame;
    return std::any_of(presses.begin(), presses.end(), [button](const Press& press) {
        return press.device == InputDevice::Gamepad && press.button == button;
    });
}

bool Input::GetActionDown(InputAction action) {
    const auto& actions = S().actionsThisFrame;
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

bool Input::UseActionDown(InputAction action) {
    // Removes each occurrence: after Enter and Space in one frame, a single call takes both
    // Submits. GetKeyDown still reports the keys, as pressesThisFrame is left alone.
    return std::erase(S().actionsThisFrame, action) > 0;
}

std::span<const InputAction> Input::Actions() {
    // The span views the live vector, so it must not be kept across UseActionDown or the next
    // DeliverQueued.
    return S().actionsThisFrame;
}

InputDevice Input::LastDevice() {
    return S().lastDevice;
}

Vector2 Input::PointerPosition() {
    return S().pointer;
}
bool Input::IsPointerPressed() {
    return S().pressed;
}
Event<const PointerEvent&>& Input::EventPointer() {
    return S().eventPointer;
}
Event<Key>& Input::EventKeyDown() {
    return S().eventKeyDown;
}

} // namespace Platform
