#pragma once
// Pixels kept as an SDL surface and uploaded lazily to each renderer that draws them, as they are or in
// grayscale. A renderer that goes away must be forgotten first (ForgetRenderer), since SDL frees its
// textures with it.

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

enum class TextureVariant { Normal, Grayscale };

class TextureSource {
public:
    // Takes the surface (converted to 32-bit RGBA with alpha when it is not).
    explicit TextureSource(SDL_Surface* surface);
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;
    ~TextureSource();

    [[nodiscard]] SDL_Surface* Surface() const noexcept { return _surface; }
    [[nodiscard]] int Width() const noexcept;
    [[nodiscard]] int Height() const noexcept;

    // The pixels changed (a glyph atlas gained glyphs): textures are uploaded again at their next use.
    void Invalidate() noexcept { ++_version; }
    // Swaps in a new surface (a grown atlas); takes it.
    void Replace(SDL_Surface* surface);

    // The texture of these pixels on the renderer, uploaded when missing or stale. `content`, when given, is
    // set to the number of this upload: it differs for every upload of any source, so that a drawing can tell
    // whether what it drew before is still what a texture holds.
    [[nodiscard]] SDL_Texture* TextureFor(SDL_Renderer* renderer, TextureVariant variant,
                                          std::uint64_t* content = nullptr);

    // Frees every texture made for the renderer; call before destroying it.
    static void ForgetRenderer(SDL_Renderer* renderer);

private:
    struct Upload {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture[2] = {nullptr, nullptr};
        int version[2] = {-1, -1};
        std::uint64_t content[2] = {0, 0};
    };
    void Release();

    SDL_Surface* _surface = nullptr;
    std::vector<Upload> _uploads;
    int _version = 0;
    TextureSource* _previousLive = nullptr;
    TextureSource* _nextLive = nullptr;
};

} // namespace Platform
