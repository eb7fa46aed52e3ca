#pragma once
// The dimming view that lies directly under the topmost dialog.

#include "framework/ui/ViewComponent.h"

namespace Tarvo::UI {

class ViewShading : public Implementation::ViewComponent {
public:
    // A new, inactive shading built in code: black at half alpha over the whole screen, with a fade animator.
    // It is not initialised here; the UI management system does that when it takes it.
    static ViewShading* CreateBlackout();
};

} // namespace Tarvo::UI
