#include "framework/admob/AdMob.h"

namespace Tarvo::AdMob {
void RegisterTypes() {}
} // namespace Tarvo::AdMob
