#include "framework/core/CoreTypes.h"

namespace Tarvo {
void RegisterTypes() {}
} // namespace Tarvo
