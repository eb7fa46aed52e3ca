#pragma once
// The base of full screens.

#include "framework/ui/ViewBlockable.h"

namespace Tarvo::UI {

class ViewScreen : public Implementation::ViewBlockable {};

} // namespace Tarvo::UI
