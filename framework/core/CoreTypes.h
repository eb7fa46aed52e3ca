#pragma once
// Tarvo core: registers the core's component and asset types with the engine's type registry.

namespace Tarvo {
void RegisterTypes();
}
