#pragma once
// The system back key (Escape on a desktop, a phone's back button, a gamepad's B). Each press goes to the
// view on top, once it is settled: the topmost open window, else the screen when nothing covers it. The
// views say what it does there (IBackKeyHandler); a press while a window opens or closes, while a screen
// changes or while the turn-your-device message is shown does nothing.

namespace Tarvo::UI::Implementation {
class ViewComponent;
}

namespace Sources::UI {

class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    // The player pressed the back key while this view was on top.
    virtual void OnBackKey() = 0;
};

class BackKey {
public:
    // Once a frame (the launch installs it on the frame loop): sends this frame's press, if any.
    static void Dispatch();
    // The view a press would go to now; null when it would go nowhere.
    [[nodiscard]] static IBackKeyHandler* Target();
};

} // namespace Sources::UI
