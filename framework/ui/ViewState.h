#pragma once

namespace Tarvo::UI {

enum class ViewState : int {
    Disabled = 0,  // hidden; the view's object is inactive
    Showing = 1,   // the show animation runs
    Displayed = 2, // fully shown and interactable
    Hiding = 3,    // the hide animation runs
    Suspended = 4, // shown but covered by a dialog
};

} // namespace Tarvo::UI
