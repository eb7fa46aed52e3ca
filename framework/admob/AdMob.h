#pragma once
// Tarvo's adapter of the AdMob network over the mobile-ads SDK.

namespace Tarvo::AdMob {
void RegisterTypes();
}
