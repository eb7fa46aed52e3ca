#include "platform/UrlOpener.h"

#include <SDL.h>

namespace Platform {

// SDL starts the desktop's handler (xdg-open) directly, with the address as its only argument.
bool OpenUrlWithSystem(const std::string& address, std::string& error) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

} // namespace Platform
