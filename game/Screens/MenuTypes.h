#pragma once
// Registers the component types of the menu, chapter screen, header and their windows by name.

namespace Sources {

void RegisterMenuTypes();

} // namespace Sources
