#pragma once
// Draws textured, coloured quads into an SDL renderer: records them as the frame's draw list (triangles
// batched while the texture stays the same), which Flush draws. Positions are pixels of the logical screen
// with the origin at the bottom left, as everywhere in the engine.

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/TextureSource.h"

#include <SDL.h>

#include <cstdint>

namespace Platform {

class Painter {
public:
    // Starts a frame on the renderer, whose logical screen is width by height pixels.
    void Begin(SDL_Renderer* renderer, int width, int height);
    // Draws what was recorded since Begin and empties the list.
    void Flush();
    // What was recorded since Begin, for a caller that draws it another way.
    [[nodiscard]] DrawList& List() noexcept { return _list; }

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
    void CopyRotated(SDL_Texture* texture, std::uint64_t content, const Vector2 (&corners)[4],
                     const Vector2 (&uv)[4], const SDL_Color& c);
    void CopyRect(SDL_Texture* texture, std::uint64_t content, const Vector2 (&corners)[4],
                  const Vector2 (&uv)[4], const SDL_Color& c);

    // An axis-aligned quad's rectangle on the screen's axes, its edges on whole pixels: of the window where
    // the renderer cuts a scaled rectangle to whole pixels itself, of the logical screen otherwise.
    [[nodiscard]] SDL_FRect Snapped(const Vector2 (&corners)[4]) const;
    // Draws the whole picture at its drawn size when it has one there; false when it must be scaled.
    bool DrawnSize(TextureSource& texture, TextureVariant variant, const Vector2 (&corners)[4],
                   const SDL_Color& c);

    SDL_Renderer* _renderer = nullptr;
    int _width = 0;
    int _height = 0;
    int _quads = 0;
    // Window pixels per logical pixel where the renderer scales the screen and truncates each scaled edge
    // and size to whole pixels on its own (SDL's software renderer); 0 where it does not.
    float _pixelScaleX = 0;
    float _pixelScaleY = 0;
    DrawList _list;
};

} // namespace Platform
