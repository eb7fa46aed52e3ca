#pragma once
// Tarvo UI: views, layers, the UI management system, resolvers, dialogs, animators and the safe area.

namespace Tarvo::UI {
// Registers the library's component types by name for templates and scenes.
void RegisterTypes();
} // namespace Tarvo::UI
