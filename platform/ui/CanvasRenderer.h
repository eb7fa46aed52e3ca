#pragma once
// Marks an object whose graphics a canvas draws. Graphics are drawn without it; it exists so that templates
// and code that add one (a dimming view) have a component to add.

#include "platform/Component.h"

namespace Platform {

class CanvasRenderer : public Component {};

} // namespace Platform
