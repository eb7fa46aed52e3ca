#pragma once
// The system back key (Escape on a desktop, B on a gamepad) for a screen: pressed while the screen is shown,
// settled and not covered by a dialog.

namespace Tarvo::UI::Implementation {
class ViewComponent;
}

namespace Sources::UI {

struct BackKey {
    [[nodiscard]] static bool Pressed(const Tarvo::UI::Implementation::ViewComponent& screen);
};

} // namespace Sources::UI
