#pragma once
// Registers the component types of the screens, the windows and their widgets by name, so that the view
// templates can say what they hold.

namespace Sources {

void RegisterScreenTypes();

} // namespace Sources
