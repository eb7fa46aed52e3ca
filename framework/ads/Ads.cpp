#include "framework/ads/Ads.h"

namespace Tarvo::Ads {
void RegisterTypes() {}
} // namespace Tarvo::Ads
