#pragma once
// Pictures of the current frame, drawn into a software surface of the logical screen size (the same drawing
// as the window's), headless or not.

#include <filesystem>
#include <memory>

struct SDL_Surface;

namespace Platform {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const noexcept;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Screenshot {
public:
    // Writes a PNG of the current frame. False, with an error line naming the file, when it cannot.
    static bool Capture(const std::filesystem::path& path);
    // The current frame as RGBA32 pixels (null with an error line when drawing fails).
    [[nodiscard]] static SurfacePtr Render();
};

} // namespace Platform
