/*
 * Turns SDL's game controller events into button presses queued on Input. Once Start has brought
 * up SDL's controller subsystem, events reach Handle either one by one from a caller or through
 * Pump, which takes them off SDL's queue itself. The pads and the last direction of each left
 * stick live in one process-wide state, found by SDL's instance id. Inject feeds the other end: it
 * pushes events into SDL's queue, so that they take the same path as those of a real pad.
 */
#include "platform/Gamepads.h"

#include "platform/Console.h"
#include "platform/Input.h"
#include "platform/Statics.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace Platform {

namespace {

// A stick counts as pushed past this and as back in the middle below the lower value, so that a stick held
// near the threshold does not press again and again.
constexpr int StickPressed = 16384;
constexpr int StickReleased = 8192;

struct Stick {
    int x = 0; // -1, 0, 1: the direction it is pushed in
    int y = 0;
};

struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller; // null for a device that sends events without being opened here
    Stick stick;
};

struct State {
    bool started = false;
    std::vector<Pad> pads;

    // A reset between runs lets the controllers go.
    ~State() { Close(); }
    void Close() {
        // Makes a second Close, or the destructor after Stop, do nothing, so that each successful
        // start is matched by one shutdown of the subsystem. The controllers must be closed before
        // it.
        if (!started) {
            return;
        }
        for (const Pad& pad : pads) {
            if (pad.controller != nullptr) {
                SDL_GameControllerClose(pad.controller);
            }
        }
        pads.clear();
        started = false;
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

State& S() {
    static ProcessWide<State> state;
    return state.Get();
}

// An unknown id gets an entry without a controller, so that a device never opened here still has a
// stick to remember. The reference points into the vector: adding or removing a pad can invalidate
// it.
Pad& PadOf(SDL_JoystickID id) {
    auto& pads = S().pads;
    auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
    if (it != pads.end()) {
        return *it;
    }
    return pads.emplace_back(Pad{id, nullptr, {}});
}

// Device names come from outside: only printable characters reach the log.
std::string Printable(const char* name) {
    std::string text = name != nullptr ? name : "unnamed";
    std::replace_if(
        text.begin(), text.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }, ' ');
    return text;
}

constexpr std::array<GamepadButton, 15> Buttons{
    GamepadButton::A,
    GamepadButton::B,
    GamepadButton::X,
    GamepadButton::Y,
    GamepadButton::Back,
    GamepadButton::Guide,
    GamepadButton::Start,
    GamepadButton::LeftStick,
    GamepadButton::RightStick,
    GamepadButton::LeftShoulder,
    GamepadButton::RightShoulder,
    GamepadButton::DPadUp,
    GamepadButton::DPadDown,
    GamepadButton::DPadLeft,
    GamepadButton::DPadRight,
};
// SDL's button numbers run in the same order up to the D-pad.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);

bool ButtonOf(Uint8 button, GamepadButton& out) {
    // SDL numbers further buttons, such as paddles, from 15 on; they would index past the table.
    if (button >= Buttons.size()) {
        return false;
    }
    out = Buttons[button];
    return true;
}

// Pushing the stick past the threshold presses the D-pad button of its direction.
void MoveStick(int& direction, int value, GamepadButton negative, GamepadButton positive) {
    int now = value <= -StickPressed ? -1 : value >= StickPressed ? 1 : 0;
    // Between the two thresholds the old direction stands. A stick at 17000 presses once; back at
    // 10000 and out to 17000 again it presses nothing; only after 8000 has set the direction to 0
    // does the next push press again. A jump from 17000 to -17000 presses the opposite button at
    // once.
    if (now == 0 && std::abs(value) >= StickReleased) {
        return;
    }
    if (now != 0 && now != direction) {
        Input::QueueGamepadButton(now < 0 ? negative : positive);
    }
    direction = now;
}

void Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Console::Warning(std::string("A gamepad was plugged in but cannot be opened: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad& pad = PadOf(id);
    // SDL counts how often a controller is opened, so closing the second opening leaves the first
    // one usable. An entry made earlier by an axis event has no controller yet and takes this one.
    if (pad.controller != nullptr) {
        // SDL reports the controllers present at the start once more; the open one stays.
        SDL_GameControllerClose(controller);
        return;
    }
    pad.controller = controller;
    Console::Log("Gamepad connected: " + Printable(SDL_GameControllerName(controller)));
}

void Close(SDL_JoystickID id) {
    auto& pads = S().pads;
    auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
    if (it == pads.end()) {
        return;
    }
    if (it->controller != nullptr) {
        // The name is read before the close, after which the controller may be gone.
        Console::Log("Gamepad disconnected: " + Printable(SDL_GameControllerName(it->controller)));
        SDL_GameControllerClose(it->controller);
    }
    pads.erase(it);
}

} // namespace

bool Gamepads::Start() {
    State& s = S();
    if (s.started) {
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // Without a window nobody reads SDL's quit event: interrupt and terminate keep their usual effect.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Console::Warning(std::string("Gamepads are not available: ") + SDL_GetError());
        return false;
    }
    // No controller is opened here: SDL reports those already plugged in as added devices, and
    // Handle opens them.
    s.started = true;
    return true;
}

void Gamepads::Stop() {
    S().Close();
}

bool Gamepads::IsStarted() noexcept {
    return S().started;
}

// Counts opened controllers only; entries made for axis events alone are left out.
int Gamepads::Count() noexcept {
    const auto& pads = S().pads;
    return static_cast<int>(
        std::count_if(pads.begin(), pads.end(), [](const Pad& pad) { return pad.controller != nullptr; }));
}

// True means the event belongs to a controller, even when it presses nothing; false leaves it to
// the caller.
bool Gamepads::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, for a removed one the instance id. Open
        // therefore has to ask SDL for the id, while Close can search with it directly.
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        GamepadButton button{};
        if (ButtonOf(event.cbutton.button, button)) {
            Input::QueueGamepadButton(button);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Stick& stick = PadOf(event.caxis.which).stick;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            MoveStick(stick.x, event.caxis.value, GamepadButton::DPadLeft, GamepadButton::DPadRight);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // SDL's y axis points down.
            MoveStick(stick.y, event.caxis.value, GamepadButton::DPadUp, GamepadButton::DPadDown);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true;
    default:
        return false;
    }
}

bool Gamepads::Inject(GamepadButton button) {
    // The position in the table is also SDL's button number, so DPadUp goes out as 11 and ButtonOf
    // maps it back. A button not in the table gives 15 and is refused.
    const auto index =
        static_cast<std::size_t>(std::find(Buttons.begin(), Buttons.end(), button) - Buttons.begin());
    if (index >= Buttons.size()) {
        return false;
    }
    for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.cbutton.timestamp = SDL_GetTicks();
        event.cbutton.button = static_cast<Uint8>(index);
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        if (SDL_PushEvent(&event) != 1) {
            return false;
        }
    }
    return true;
}

void Gamepads::Pump() {
    if (!S().started) {
        return;
    }
    SDL_PumpEvents();
    std::array<SDL_Event, 16> events;
    int count = 0;
    // Takes controller events only, up to 16 at a time, and leaves other types queued: 20 waiting
    // events come as 16, then 4, and the next call ends the loop, as would an error's negative
    // result.
    while ((count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                   SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0) {
        for (int i = 0; i < count; ++i) {
            Handle(events[static_cast<std::size_t>(i)]);
        }
    }
    // SDL also queues raw joystick events for the same movements; nothing here reads them, so they
    // are dropped before they fill the queue.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

} // namespace Platform
