#pragma once
// The engine's component and asset types, registered by name for templates, scenes and data files.

namespace Platform {

// Called once by the launcher (and by tests) before anything is loaded; calling it again does nothing.
void RegisterTypes();

} // namespace Platform
