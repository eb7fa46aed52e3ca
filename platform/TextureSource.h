#pragma once
// Pixels uploaded lazily to each renderer that draws them, as they are or in grayscale. Generated pixels (a
// glyph atlas, a test's picture) are kept as an SDL surface; a picture from a file is decoded only when a
// renderer first needs it and let go once uploaded, so that a picture never drawn costs nothing and one drawn
// lives only as its textures. A renderer that goes away must be forgotten first (ForgetRenderer), since SDL
// frees its textures with it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

enum class TextureVariant { Normal, Grayscale };

class TextureSource {
public:
    // Decodes the pixels again: a new surface, or null with SDL's error set.
    using Decoder = std::function<SDL_Surface*()>;

    // Takes the surface (converted to 32-bit RGBA with alpha when it is not) and keeps it.
    explicit TextureSource(SDL_Surface* surface);
    // A picture of that size, decoded when needed; `name` says which in an error line.
    TextureSource(int width, int height, Decoder decoder, std::string name);
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;
    ~TextureSource();

    // The kept pixels; null for a picture that is decoded when needed.
    [[nodiscard]] SDL_Surface* Surface() const noexcept { return _surface; }
    [[nodiscard]] int Width() const noexcept { return _width; }
    [[nodiscard]] int Height() const noexcept { return _height; }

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
    // The pixels to upload: the kept ones, or freshly decoded (then `decoded` is set and the caller frees
    // them); null with an error line when they cannot be had.
    SDL_Surface* Pixels(bool& decoded);

    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    Decoder _decoder;
    std::string _name;
    bool _failed = false;
    std::vector<Upload> _uploads;
    int _version = 0;
    TextureSource* _previousLive = nullptr;
    TextureSource* _nextLive = nullptr;
};

} // namespace Platform
