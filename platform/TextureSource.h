#pragma once
// Pixels uploaded lazily to each renderer that draws them, as they are or in grayscale. Pixels handed over (a
// test's picture) are kept as an SDL surface; a picture from a file is decoded only when a renderer first
// needs it and let go once uploaded, so that a picture never drawn costs nothing and one drawn lives only as
// its textures. Pixels that a program makes (a glyph atlas) are made the same way, when a texture must be
// made whole, and grow by rectangles written into the textures that hold them. A renderer that goes away
// must be forgotten first (ForgetRenderer), since SDL frees its textures with it.
//
// The textures of pictures from files are kept within a budget: once they take more than that on a renderer,
// those not drawn in the last two frames are let go, the largest first, and a picture let go is
// decoded again when it is next drawn. The screens the player left make room for the one that opens, and a
// long game does not gather every picture it ever showed; what a screen draws stays, however large.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

enum class TextureVariant { Normal, Grayscale };

class TextureSource {
public:
    // Decodes the pixels again: a new surface, or null with SDL's error set.
    using Decoder = std::function<SDL_Surface*()>;
    // Where pixels that are not kept come from: only pictures from files count in the budget.
    enum class Origin { File, Program };

    // Takes the surface (converted to 32-bit RGBA with alpha when it is not) and keeps it.
    explicit TextureSource(SDL_Surface* surface);
    // A picture of that size, decoded (or made) when needed; `name` says which in an error line.
    TextureSource(int width, int height, Decoder decoder, std::string name, Origin origin = Origin::File);
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;
    ~TextureSource();

    // The kept pixels; null for a picture that is decoded when needed.
    [[nodiscard]] SDL_Surface* Surface() const noexcept { return _surface; }
    [[nodiscard]] int Width() const noexcept { return _width; }
    [[nodiscard]] int Height() const noexcept { return _height; }

    // The pixels changed (a glyph atlas gained glyphs): textures are uploaded again at their next use.
    void Invalidate() noexcept { ++_version; }
    // Swaps in a new surface; takes it.
    void Replace(SDL_Surface* surface);
    // Writes `pixels` (any format SDL converts) at `area`: into the kept surface, if any, and into every
    // texture that holds the current pixels, each in its variant; the others are made whole at their next
    // use. `area` must lie inside the picture and be the size of `pixels`.
    void Update(const SDL_Rect& area, SDL_Surface* pixels);
    // The picture, made by its decoder, is now of this size (a grown atlas): textures are made again at their
    // next use. The old ones live until their renderer's frame is drawn, since its draw list may hold them.
    void Resize(int width, int height);

    // The texture of these pixels on the renderer, uploaded when missing or stale. `content`, when given, is
    // set to the number of this upload: it differs for every upload of any source, so that a drawing can tell
    // whether what it drew before is still what a texture holds.
    [[nodiscard]] SDL_Texture* TextureFor(SDL_Renderer* renderer, TextureVariant variant,
                                          std::uint64_t* content = nullptr);

    // Frees every texture made for the renderer; call before destroying it.
    static void ForgetRenderer(SDL_Renderer* renderer);

    // Bytes the textures of pictures from files may take on a renderer before idle ones are let go.
    static constexpr std::size_t DefaultBudget = std::size_t{24} << 20;
    static void SetBudget(std::size_t bytes) noexcept;
    [[nodiscard]] static std::size_t Budget() noexcept;
    // A frame drawn with the renderer is done: textures over the budget are let go, and frames count on.
    static void FrameDrawn(SDL_Renderer* renderer);
    // What the textures of pictures from files take on the renderer.
    [[nodiscard]] static std::size_t FileTextureBytes(SDL_Renderer* renderer);

private:
    struct Upload {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture[2] = {nullptr, nullptr};
        int version[2] = {-1, -1};
        std::uint64_t content[2] = {0, 0};
        // The frame in which each was last drawn.
        std::uint64_t drawn[2] = {0, 0};
    };
    // Lets go of idle textures of pictures from files on the renderer until they take at most `bytes`.
    static void Trim(SDL_Renderer* renderer, std::size_t bytes);
    void Release();
    [[nodiscard]] bool FromFile() const noexcept { return _decoder && _origin == Origin::File; }
    // The pixels to upload: the kept ones, or freshly decoded (then `decoded` is set and the caller frees
    // them); null with an error line when they cannot be had.
    SDL_Surface* Pixels(bool& decoded);

    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    Decoder _decoder;
    std::string _name;
    Origin _origin = Origin::File;
    bool _failed = false;
    std::vector<Upload> _uploads;
    int _version = 0;
    TextureSource* _previousLive = nullptr;
    TextureSource* _nextLive = nullptr;
};

} // namespace Platform
