#pragma once
// Registers the data-asset types of the game's content by name, so that data files can say what they hold.

namespace Sources {

void RegisterModelTypes();

} // namespace Sources
