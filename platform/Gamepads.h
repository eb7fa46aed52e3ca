#pragma once
// Gamepads through SDL's game controller interface: controllers are opened when SDL reports them plugged in
// (those present at the start included) and closed when they are pulled out, while the game runs. Their
// buttons, and the left stick pushed past half way, go to the input queue as gamepad buttons.

union SDL_Event;

namespace Platform {

enum class GamepadButton;

class Gamepads {
public:
    // Opens SDL's game controller subsystem once; false (with a warning) when it cannot be opened.
    static bool Start();
    // Closes every controller and the subsystem.
    static void Stop();
    [[nodiscard]] static bool IsStarted() noexcept;

    // Handles one SDL event if it is a controller's: plugged in or out, a button, a stick. False for others.
    static bool Handle(const SDL_Event& event);
    // Takes the controllers' events from SDL's queue and drops the raw joystick ones; for the runs without a
    // window, whose driver reads no other events. Does nothing until started.
    static void Pump();

    // The controllers open now.
    [[nodiscard]] static int Count() noexcept;

    // Pushes a press and a release of the button into SDL's event queue, as a controller would, for the
    // players and tests that play without one. False when SDL refuses the events.
    static bool Inject(GamepadButton button);
};

} // namespace Platform
