/*
 * Maps SDL key codes to the game's keys, with keypad Enter counted as Enter and other codes as
 * Unknown.
 */
#include "platform/SdlKeys.h"

namespace Platform {

Key KeyFromSdl(SDL_Keycode key) noexcept {
    switch (key) {
    case SDLK_ESCAPE:
    // Android's back button arrives as this code, so it acts as Escape.
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_F11:
        return Key::F11;
    default:
        return Key::Unknown;
    }
}

} // namespace Platform
