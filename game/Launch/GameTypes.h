#pragma once
// Registers the game's component and data-asset types by name, so that templates and data files can say
// what they hold.

namespace Sources {

void RegisterTypes();

} // namespace Sources
