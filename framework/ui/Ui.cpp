#include "framework/ui/Ui.h"

namespace Tarvo::UI {
void RegisterTypes() {}
} // namespace Tarvo::UI
