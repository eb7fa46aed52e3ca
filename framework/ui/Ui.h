#pragma once
// Tarvo UI: views, layers, the UI management system, resolvers, dialogs, animators and the safe area.

namespace Tarvo::UI {
void RegisterTypes();
}
