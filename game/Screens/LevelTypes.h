#pragma once
// Registers the component types of the level screen, the victory screen and the steps-are-over window by
// name.

namespace Sources {

void RegisterLevelTypes();

} // namespace Sources
