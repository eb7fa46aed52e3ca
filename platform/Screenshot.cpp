/*
 * Draws the current frame with SDL's software renderer into a surface in memory, then hands out a
 * copy or writes it as a PNG. Capture builds on Render, which keeps one process-wide surface and
 * renderer and rebuilds them when the screen size changes.
 */
#include "platform/Screenshot.h"

#include "platform/Console.h"
#include "platform/Options.h"
#include "platform/RenderSystem.h"
#include "platform/Statics.h"
#include "platform/TextureSource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace Platform {

void SurfaceDeleter::operator()(SDL_Surface* surface) const noexcept {
    SDL_FreeSurface(surface);
}

namespace {

// The software target, kept between pictures so that textures are uploaded once.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    // The renderer draws into the surface, so it goes first, and TextureSource must forget it
    // before it is destroyed. Null members are skipped and both end up null, so a half-built
    // target can be released, and released again.
    void Release() {
        if (renderer != nullptr) {
            TextureSource::ForgetRenderer(renderer);
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        renderer = nullptr;
        surface = nullptr;
    }
    ~Target() { Release(); }
};

Target& T() {
    static ProcessWide<Target> target;
    return target.Get();
}

} // namespace

SurfacePtr Screenshot::Render() {
    RenderSystem::Attach();
    const int width = RenderSystem::ScreenWidth();
    const int height = RenderSystem::ScreenHeight();
    if (width <= 0 || height <= 0 || width > Options::MaxScreenSide || height > Options::MaxScreenSide) {
        Console::Error("Cannot draw a screenshot of " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels: each side must be 1 to " + std::to_string(Options::MaxScreenSide) +
                       " pixels");
        return nullptr;
    }
    Target& t = T();
    if (t.surface == nullptr || t.surface->w != width || t.surface->h != height) {
        t.Release();
        t.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        t.renderer = t.surface != nullptr ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
        if (t.renderer == nullptr) {
            Console::Error(std::string("Cannot draw a screenshot: ") + SDL_GetError());
            t.Release();
            return nullptr;
        }
        SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);
    }
    RenderSystem::DrawFrame(t.renderer, width, height);
    SDL_RenderPresent(t.renderer);
    // The caller gets its own copy because the next call draws over the target, or frees it after
    // a size change.
    return SurfacePtr(SDL_DuplicateSurface(t.surface));
}

bool Screenshot::Capture(const std::filesystem::path& path) {
    SurfacePtr picture = Render();
    if (!picture) {
        return false;
    }
    // A failure to make the folder is not reported here: the save below then fails and names the
    // path.
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    if (IMG_SavePNG(picture.get(), path.string().c_str()) != 0) {
        Console::Error("Cannot write the screenshot '" + path.string() + "': " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace Platform
