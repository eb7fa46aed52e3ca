#pragma once
// Draws textured, coloured quads into an SDL renderer, batched while the texture stays the same. Positions
// are pixels of the logical screen with the origin at the bottom left, as everywhere in the engine.

#include "platform/Math.h"
#include "platform/TextureSource.h"

#include <SDL.h>

#include <vector>

namespace Platform {

class Painter {
public:
    Painter();

    // Starts a frame on the renderer, whose logical screen is width by height pixels.
    void Begin(SDL_Renderer* renderer, int width, int height);
    // Draws what is batched; call at the end of the frame.
    void Flush();

    [[nodiscard]] SDL_Renderer* Renderer() const noexcept { return _renderer; }
    [[nodiscard]] int Width() const noexcept { return _width; }
    [[nodiscard]] int Height() const noexcept { return _height; }

    // Fills the whole logical screen.
    void Clear(const Color& color);
    // A quad with corners bottom-left, top-left, top-right, bottom-right and their texture coordinates (0..1,
    // v down). No texture: a plain coloured quad.
    void Quad(TextureSource* texture, TextureVariant variant, const Vector2 (&corners)[4],
              const Vector2 (&uv)[4], const Color& color);

    // Quads drawn since Begin (for tests and benchmarks).
    [[nodiscard]] int QuadCount() const noexcept { return _quads; }

private:
    // A textured rectangle turned by an angle, drawn as one rotated copy.
    bool CopyRotated(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4],
                     const SDL_Color& c);
    bool CopyRect(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4],
                  const SDL_Color& c);

    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    int _quads = 0;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

} // namespace Platform
