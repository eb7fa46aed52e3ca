#pragma once
// Registers the board's component types by name, so that templates can say what they hold.

namespace Sources {

void RegisterBoardTypes();

} // namespace Sources
