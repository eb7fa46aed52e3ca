#pragma once
// Tarvo ads: the model, the mediator, placements, display processors and the mock network.

namespace Tarvo::Ads {
void RegisterTypes();
}
