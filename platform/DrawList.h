#pragma once
// One frame's drawing for an SDL renderer as a list of commands, kept so that a frame can be compared with
// the one before it (see RetainedFrame) and drawn again, whole or in parts. Coordinates are the renderer's
// logical pixels, origin at the top left, as SDL takes them.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Fill,      // a coloured rectangle
        Copy,      // a texture's source rectangle into a target rectangle, turned by an angle, flipped
        Triangles, // textured triangles, a batch of quads of one texture
    };
    Kind kind = Kind::Fill;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // A copy whose target is in the renderer's output pixels at a scale of 1, source and target of one size
    // (a picture kept at its drawn size); `bounds` stays in logical pixels.
    bool unscaled = false;
    SDL_Color color{};
    SDL_Texture* texture = nullptr;
    // Which upload of the texture's pixels is drawn: a texture whose pixels change, or another texture at the
    // same address, is another picture.
    std::uint64_t content = 0;
    SDL_Rect source{};
    SDL_FRect target{};
    double angle = 0; // degrees, clockwise around the target's centre
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    // Every pixel the command may touch lies in here.
    SDL_FRect bounds{};
};

class DrawList {
public:
    DrawList();

    void Clear() noexcept;
    void AddFill(const SDL_FRect& rect, SDL_Color color);
    void AddCopy(SDL_Texture* texture, std::uint64_t content, const SDL_Rect& source, const SDL_FRect& target,
                 double angle, SDL_RendererFlip flip, SDL_Color color);
    // The whole texture copied unscaled to `pixels` (output pixels from the viewport's corner), where the
    // logical rectangle `bounds` lies.
    void AddUnscaledCopy(SDL_Texture* texture, std::uint64_t content, const SDL_Rect& pixels,
                         const SDL_FRect& bounds, SDL_Color color);
    // A textured quad (corners in drawing order 0-1-2, 0-2-3), added to the batch before it when that is of
    // the same picture and nothing was drawn in between.
    void AddQuad(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex (&corners)[4]);

    [[nodiscard]] std::size_t Size() const noexcept { return _commands.size(); }
    [[nodiscard]] const DrawCommand& operator[](std::size_t i) const noexcept { return _commands[i]; }

    // The commands draw the same pixels in the same way (their triangles compared vertex by vertex).
    [[nodiscard]] bool Same(std::size_t i, const DrawList& other, std::size_t j) const noexcept;
    // Equal for commands that are the Same.
    [[nodiscard]] std::uint64_t Hash(std::size_t i) const noexcept;

    // Issues one command, or every command in order. False when SDL refused a call.
    bool Execute(SDL_Renderer* renderer, std::size_t i) const;
    bool ExecuteAll(SDL_Renderer* renderer) const;

    void Swap(DrawList& other) noexcept;

private:
    std::vector<DrawCommand> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

} // namespace Platform
