#pragma once
// Pixels uploaded lazily to each renderer that draws them, as they are or in grayscale. Pixels handed over (a
// test's picture) are kept as an SDL surface; a picture from a file is decoded only when a renderer first
// needs it and let go once uploaded, so that a picture never drawn costs nothing and one drawn lives only as
// its textures. One that can be read a band of rows at a time goes straight into its texture, band by band:
// its decoded pixels never exist whole beside the texture. Pixels that a program makes (a glyph atlas) are
// made the same way, when a texture must be made whole, and grow by rectangles written into the textures that
// hold them. A renderer that goes away must be forgotten first (ForgetRenderer), since SDL frees its textures
// with it.
//
// The textures of pictures from files are kept within a budget: once they take more than that on a renderer,
// those not drawn in the last two frames are let go, the largest first, and a picture let go is
// decoded again when it is next drawn. The screens the player left make room for the one that opens, and a
// long game does not gather every picture it ever showed; what a screen draws stays, however large.
//
// A picture from a file that is drawn whole, frame after frame, in the same place and smaller than it is (a
// full-screen background, a tile's face) is kept at the size it is drawn at: the renderer draws it once
// through its own scaling into a texture of exactly the pixels that drawing covers, without blending, and
// from then on that texture is copied pixel for pixel. What the screen shows does not change, a frame does
// not scale the picture again, and the full-size texture is let go once nothing else draws it.

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    // A picture read from its top a band of rows at a time, as RGBA32 (byte order R, G, B, A).
    class Rows {
    public:
        virtual ~Rows() = default;
        [[nodiscard]] virtual int Width() const = 0;
        [[nodiscard]] virtual int Height() const = 0;
        // The next `count` rows into `pixels`, `pitch` bytes apart; false when they cannot be read, and then
        // Problem() says why.
        virtual bool Read(std::uint8_t* pixels, int count, int pitch) = 0;
        [[nodiscard]] virtual const std::string& Problem() const = 0;
    };
    // Opens the picture to be read in bands; null where it is decoded whole instead (by the Decoder).
    using RowDecoder = std::function<std::unique_ptr<Rows>()>;
    // Where pixels that are not kept come from: only pictures from files count in the budget.
    enum class Origin { File, Program };

    // Takes the surface (converted to 32-bit RGBA with alpha when it is not) and keeps it.
    explicit TextureSource(SDL_Surface* surface);
    // A picture of that size, decoded (or made) when needed; `name` says which in an error line.
    TextureSource(int width, int height, Decoder decoder, std::string name, Origin origin = Origin::File);
    // A picture from a file, read in bands where `rows` opens it so, else decoded whole by `decoder`.
    TextureSource(int width, int height, RowDecoder rows, Decoder decoder, std::string name);
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;
    ~TextureSource();

    // The kept pixels; null for a picture that is decoded when needed.
    [[nodiscard]] SDL_Surface* Surface() const noexcept { return _surface; }
    [[nodiscard]] int Width() const noexcept { return _width; }
    [[nodiscard]] int Height() const noexcept { return _height; }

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

    // The picture drawn whole into `target` (logical pixels of the renderer's current screen), once it has
    // been drawn there in the last few frames: a texture of the pixels that drawing covers, to be copied
    // unscaled into `pixels` (the renderer's output pixels, from its viewport's corner, at a scale of 1).
    // Null while the place is not yet settled, where the picture would not shrink, or where the renderer's
    // state does not allow an exact copy; then draw TextureFor's texture as usual.
    [[nodiscard]] SDL_Texture* DrawnTextureFor(SDL_Renderer* renderer, TextureVariant variant,
                                               const SDL_FRect& target, SDL_Rect& pixels,
                                               std::uint64_t* content = nullptr);
    // Whether pictures are kept at their drawn size (on by default); off, every picture is drawn through
    // scaling, which is what the kept ones must look like.
    static void KeepDrawnSizes(bool keep) noexcept;
    // Frames in a row a picture is drawn in one place before it is kept at its drawn size; pictures of at
    // least EagerBytes (full-screen backgrounds, large cards) are kept at it from their first frame.
    static constexpr int SettledFrames = 3;
    static constexpr std::size_t EagerBytes = std::size_t{1} << 20;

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
    // Where a picture is drawn: the target on the logical screen and the screen's transform.
    struct Place {
        SDL_FRect target{};
        int logicalWidth = 0;
        int logicalHeight = 0;
        int outputWidth = 0;
        int outputHeight = 0;
        [[nodiscard]] bool operator==(const Place& other) const noexcept;
    };
    // The picture at its drawn size, and the place that is settling towards one.
    struct Drawn {
        SDL_Texture* texture = nullptr;
        Place place;
        SDL_Rect pixels{};
        int version = -1;
        std::uint64_t content = 0;
        std::uint64_t drawn = 0;
        Place candidate;
        // Frames of the renderer (counted from 1): the candidate's last, and when the texture was made and
        // last drawn.
        std::uint64_t candidateFrame = 0;
        std::uint64_t madeFrame = 0;
        std::uint64_t lastFrame = 0;
        int candidateFrames = 0;
    };
    struct Upload {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture[2] = {nullptr, nullptr};
        int version[2] = {-1, -1};
        std::uint64_t content[2] = {0, 0};
        // The frame in which each was last drawn.
        std::uint64_t drawn[2] = {0, 0};
        Drawn sized[2];
    };
    Upload& UploadFor(SDL_Renderer* renderer);
    // Samples `full` as drawn at `place` through a texture of the whole screen into a new texture `sized` of
    // the pixels that drawing covers, and where they lie from the viewport's corner (`at`); `sampled` is
    // called once `full` is no longer needed. Leaves the renderer drawing into a texture. False when it
    // failed.
    static bool ThroughScreen(SDL_Renderer* renderer, SDL_Texture* full, const Place& place,
                              const std::function<void()>& sampled, SDL_Texture*& sized, SDL_Rect& at);
    // Makes `drawn` the picture as drawn at `place`; false when the renderer cannot do it exactly.
    bool MakeDrawn(SDL_Renderer* renderer, TextureVariant variant, Drawn& drawn, const Place& place);
    // Lets go of full-size textures that a drawn-size one stands in for, once no frame still draws them.
    static void LetGoShadowed(SDL_Renderer* renderer);
    // Lets go of idle textures of pictures from files on the renderer until they take at most `bytes`.
    static void Trim(SDL_Renderer* renderer, std::size_t bytes);
    void Release();
    [[nodiscard]] bool FromFile() const noexcept { return _decoder && _origin == Origin::File; }
    // The pixels to upload: the kept ones, or freshly decoded (then `decoded` is set and the caller frees
    // them); null with an error line when they cannot be had.
    SDL_Surface* Pixels(bool& decoded);
    // The picture cannot be had: said once, and it stays blank.
    void Failed(const std::string& problem);

    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    Decoder _decoder;
    RowDecoder _rows;
    std::string _name;
    Origin _origin = Origin::File;
    bool _failed = false;
    std::vector<Upload> _uploads;
    int _version = 0;
    TextureSource* _previousLive = nullptr;
    TextureSource* _nextLive = nullptr;
};

} // namespace Platform
