#pragma once
// Marks a canvas as hit by pointer input: graphics of a canvas without a raycaster (on it or on a canvas
// above it) are drawn but never receive clicks.

#include "platform/Component.h"

namespace Platform {

class GraphicRaycaster : public Component {};

} // namespace Platform
