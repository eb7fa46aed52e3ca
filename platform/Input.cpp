#include "platform/Input.h"

#include "platform/Statics.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

struct InputState {
    std::vector<PointerEvent> pointerQueue;
    std::vector<Key> keyQueue;
    std::vector<PointerEvent> delivering;
    std::vector<Key> keysThisFrame;
    Vector2 pointer{};
    bool pressed = false;
    Event<const PointerEvent&> eventPointer;
    Event<Key> eventKeyDown;
    bool registered = false;

    InputState() {
        pointerQueue.reserve(64);
        keyQueue.reserve(16);
        delivering.reserve(64);
        keysThisFrame.reserve(16);
    }
};

InputState& S() {
    static InputState state;
    if (!state.registered) {
        state.registered = true;
        Statics::OnReset([] { state = InputState{}; });
    }
    return state;
}

} // namespace

void Input::QueuePointer(const PointerEvent& event) {
    S().pointerQueue.push_back(event);
}
void Input::QueueKey(Key key) {
    S().keyQueue.push_back(key);
}

void Input::DeliverQueued() {
    auto& s = S();
    s.keysThisFrame.clear();
    std::swap(s.keysThisFrame, s.keyQueue);
    s.delivering.clear();
    std::swap(s.delivering, s.pointerQueue);
    for (const PointerEvent& event : s.delivering) {
        s.pointer = event.position;
        if (event.type == PointerEvent::Type::Down) {
            s.pressed = true;
        } else if (event.type == PointerEvent::Type::Up) {
            s.pressed = false;
        }
        s.eventPointer.Raise(event);
    }
    for (Key key : s.keysThisFrame) {
        s.eventKeyDown.Raise(key);
    }
}

bool Input::GetKeyDown(Key key) {
    const auto& keys = S().keysThisFrame;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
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
