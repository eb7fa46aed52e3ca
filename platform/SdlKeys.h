#pragma once
// The keys that the game reads, from SDL's key codes; the same for every driver.

#include "platform/Input.h"

#include <SDL_keycode.h>

namespace Platform {

// Key::Unknown for keys that the game does not read.
[[nodiscard]] Key KeyFromSdl(SDL_Keycode key) noexcept;

} // namespace Platform
