// Keys and gamepad buttons become the player's actions in the order they were pressed; gamepads come and go
// through SDL's game controller interface while the game runs (a virtual controller stands in for a real
// one), and events pushed into SDL's queue arrive like a controller's own.

#include "platform/Gamepads.h"
#include "platform/Input.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace {

// Ends the frame's queueing and returns the actions as a copy, which later deliveries cannot
// change. Each call counts as a new frame: presses from the delivery before are no longer
// reported.
std::vector<InputAction> Delivered() {
    Input::DeliverQueued();
    auto actions = Input::Actions();
    return {actions.begin(), actions.end()};
}

class GamepadInput : public testing::Test {
protected:
    // The members are built before this body runs and destroyed after the destructor's body, so
    // console also captures what Start and Stop log.
    GamepadInput() { EXPECT_TRUE(Gamepads::Start()); }
    ~GamepadInput() override {
        // A test that pulls the controller out itself sets the index back to -1, which keeps it
        // from being detached twice.
        if (_virtualIndex >= 0) {
            SDL_JoystickDetachVirtual(_virtualIndex);
        }
        Gamepads::Stop();
    }

    // Plugs in a controller that SDL treats as a real one.
    void PlugIn() {
        SDL_VirtualJoystickDesc desc;
        // Zeroing leaves the callbacks and the fields not set below empty; SDL refuses a
        // description whose version does not match.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test\npad";
        _virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(_virtualIndex, 0) << SDL_GetError();
        // SDL finds a joystick by instance id only once it is opened, and the pump is what opens
        // it, so the lookup below has to come after. Delivering here keeps anything queued by the
        // connection out of the test's first frame.
        Gamepads::Pump();
        Input::DeliverQueued();
        _joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(_virtualIndex));
        ASSERT_NE(_joystick, nullptr);
    }

    void Button(SDL_GameControllerButton button, bool down) {
        // Setting a virtual button only stores its state. The SDL update turns the change into an
        // event, and the pump then takes that event into the input queue; without either step no
        // press would arrive.
        SDL_JoystickSetVirtualButton(_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_GameControllerUpdate();
        Gamepads::Pump();
    }

    // The value runs from -32768 to 32767, negative being left or up.
    void Stick(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(_joystick, axis, value);
        SDL_GameControllerUpdate();
        Gamepads::Pump();
    }

    TestSupport::ConsoleCapture console;
    int _virtualIndex = -1;
    SDL_Joystick* _joystick = nullptr;
};

} // namespace

TEST(InputActions, KeysAndButtonsBecomeActionsInTheOrderOfTheirPresses) {
    using A = InputAction;
    Input::QueueKey(Key::Right);
    Input::QueueGamepadButton(GamepadButton::DPadUp);
    Input::QueueKey(Key::Tab);
    // The second argument turns Tab from Next into Previous.
    Input::QueueKey(Key::Tab, true);
    Input::QueueKey(Key::Enter);
    Input::QueueKey(Key::Space);
    Input::QueueGamepadButton(GamepadButton::A);
    Input::QueueKey(Key::F11);
    Input::QueueGamepadButton(GamepadButton::X);
    Input::QueueKey(Key::Escape);
    Input::QueueGamepadButton(GamepadButton::B);
    Input::QueueGamepadButton(GamepadButton::RightShoulder);
    Input::QueueGamepadButton(GamepadButton::LeftShoulder);
    // Thirteen presses give eleven actions: F11 and X stand for none, yet they can still be asked
    // for as a key and a button below.
    EXPECT_EQ(Delivered(), (std::vector<A>{A::Right, A::Up, A::Next, A::Previous, A::Submit, A::Submit,
                                           A::Submit, A::Back, A::Back, A::Next, A::Previous}));
    EXPECT_TRUE(Input::GetKeyDown(Key::F11));
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::X));
    EXPECT_FALSE(Input::GetButtonDown(GamepadButton::Y));
    EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);

    // A frame's presses are gone in the next frame; a tap makes the pointer the latest device.
    Input::QueuePointer({PointerEvent::Type::Down, {1, 1}, 0});
    EXPECT_TRUE(Delivered().empty());
    EXPECT_FALSE(Input::GetActionDown(A::Back));
    EXPECT_EQ(Input::LastDevice(), InputDevice::Pointer);
}

TEST_F(GamepadInput, AControllerPluggedInWhileRunningIsOpenedPlaysAndIsClosedWhenPulledOut) {
    ASSERT_EQ(Gamepads::Count(), 0);
    PlugIn();
    EXPECT_EQ(Gamepads::Count(), 1);
    EXPECT_TRUE(console.Contains("Gamepad connected: Test pad")) << "the name's line break is not logged";

    Button(SDL_CONTROLLER_BUTTON_A, true);
    // The release adds no action, so three changes give two actions.
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(Delivered(), (std::vector<InputAction>{InputAction::Submit, InputAction::Down}));
    EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);

    // The stick presses once when pushed past half way, not again while held, and again after coming back.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    // Half way is about 16384, so -20000 is still past it and -12000 is not. Neither gives a
    // second Left.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, -12000);
    EXPECT_EQ(Delivered(), std::vector<InputAction>{InputAction::Left});
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    // SDL's vertical axis grows downwards, so a positive value is Down. The horizontal axis is
    // still held at -30000 here, which shows that each axis presses on its own.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(Delivered(), (std::vector<InputAction>{InputAction::Left, InputAction::Down}));

    ASSERT_EQ(SDL_JoystickDetachVirtual(_virtualIndex), 0);
    _virtualIndex = -1;
    // The controller is closed when the pump meets SDL's removal event, so the count is read only
    // after it.
    Gamepads::Pump();
    EXPECT_EQ(Gamepads::Count(), 0);
    EXPECT_TRUE(console.Contains("Gamepad disconnected: Test pad"));
}

TEST_F(GamepadInput, ButtonsPushedIntoSdlsQueueArriveAsTheControllersOwn) {
    for (Uint8 button : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_B}) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = button;
        event.cbutton.state = SDL_PRESSED;
        // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
        // number on failure. No controller is plugged in here, so the actions can come from these
        // events alone.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    Gamepads::Pump();
    EXPECT_EQ(Delivered(), (std::vector<InputAction>{InputAction::Left, InputAction::Back}));
}
