#pragma once
// Tarvo core: registers the core's component and asset types with the engine's type registry. Called
// once by the launcher (and by tests) after Platform::RegisterTypes.

namespace Tarvo {
void RegisterTypes();
}
