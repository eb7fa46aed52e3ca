#include "platform/Painter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void Painter::Begin(SDL_Renderer* renderer, int width, int height) {
    _renderer = renderer;
    _width = width;
    _height = height;
    _quads = 0;
    _list.Clear();
    // SDL's software renderer turns a scaled rectangle into whole window pixels by cutting its scaled
    // corner and its scaled size each to a whole number, so that two pieces meeting on a whole logical pixel
    // (the cells of a 9-slice panel) can leave a column of the window between them undrawn. GPU renderers
    // cover a scaled rectangle by its exact edges and need nothing.
    _pixelScaleX = _pixelScaleY = 0;
    SDL_RendererInfo info{};
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        float sx = 1;
        float sy = 1;
        SDL_RenderGetScale(renderer, &sx, &sy);
        if ((sx != 1 || sy != 1) && sx > 0 && sy > 0) {
            _pixelScaleX = sx;
            _pixelScaleY = sy;
        }
    }
}

void Painter::Flush() {
    if (_renderer != nullptr) {
        _list.ExecuteAll(_renderer);
    }
    _list.Clear();
}

void Painter::Clear(const Color& color) {
    _list.AddFill({0, 0, static_cast<float>(_width), static_cast<float>(_height)},
                  {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)});
}

namespace {

bool Near(float a, float b) {
    return std::abs(a - b) < 0.01f;
}

// Corners bottom-left, top-left, top-right, bottom-right on the screen's axes, with texture coordinates
// along the same axes: a plain rectangle copy does the same as two triangles.
bool IsAxisAligned(const Vector2 (&c)[4], const Vector2 (&uv)[4]) {
    return Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[0].y, c[3].y) && Near(c[1].y, c[2].y) &&
           c[0].x < c[3].x && c[0].y < c[1].y && Near(uv[0].x, uv[1].x) && Near(uv[2].x, uv[3].x) &&
           Near(uv[0].y, uv[3].y) && Near(uv[1].y, uv[2].y);
}

// Texture coordinates along the quad's own edges (as for a plain rectangle), whatever its turn on the screen.
bool HasRectangleUv(const Vector2 (&uv)[4]) {
    return Near(uv[0].x, uv[1].x) && Near(uv[2].x, uv[3].x) && Near(uv[0].y, uv[3].y) &&
           Near(uv[1].y, uv[2].y);
}

// Right angles at the corners: a rectangle, possibly turned.
bool IsRectangle(const Vector2 (&c)[4]) {
    const Vector2 across = c[3] - c[0];
    const Vector2 up = c[1] - c[0];
    const float lengths = glm::length(across) * glm::length(up);
    return lengths > 1.0f && std::abs(glm::dot(across, up)) < 0.001f * lengths &&
           glm::length((c[0] + c[2]) - (c[1] + c[3])) < 0.5f;
}

SDL_Rect SourceRect(SDL_Texture* texture, const Vector2 (&uv)[4]) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const float u0 = std::min(uv[0].x, uv[3].x);
    const float u1 = std::max(uv[0].x, uv[3].x);
    const float v0 = std::min(uv[0].y, uv[1].y);
    const float v1 = std::max(uv[0].y, uv[1].y);
    return {static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
            std::max(1, static_cast<int>(std::lround((u1 - u0) * w))),
            std::max(1, static_cast<int>(std::lround((v1 - v0) * h)))};
}

SDL_RendererFlip FlipOf(const Vector2 (&uv)[4]) {
    int flip = SDL_FLIP_NONE;
    if (uv[0].x > uv[3].x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    // v runs down the picture: the bottom corner normally has the larger v.
    if (uv[0].y < uv[1].y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    return static_cast<SDL_RendererFlip>(flip);
}

} // namespace

void Painter::CopyRotated(SDL_Texture* texture, std::uint64_t content, const Vector2 (&corners)[4],
                          const Vector2 (&uv)[4], const SDL_Color& c) {
    // On the screen's axes (y down): the bottom edge gives the turn, the edges give the size.
    auto screen = [this](const Vector2& p) { return Vector2(p.x, static_cast<float>(_height) - p.y); };
    const Vector2 bottomLeft = screen(corners[0]);
    const Vector2 bottomRight = screen(corners[3]);
    const Vector2 center = (screen(corners[0]) + screen(corners[2])) * 0.5f;
    const float width = glm::length(corners[3] - corners[0]);
    const float height = glm::length(corners[1] - corners[0]);
    const double angle = glm::degrees(std::atan2(bottomRight.y - bottomLeft.y, bottomRight.x - bottomLeft.x));
    const SDL_FRect target{center.x - width / 2, center.y - height / 2, width, height};
    _list.AddCopy(texture, content, SourceRect(texture, uv), target, angle, FlipOf(uv), c);
}

SDL_FRect Painter::Snapped(const Vector2 (&corners)[4]) const {
    // Edges snapped to whole pixels, so that neighbouring pieces (9-slice cells) meet without a gap.
    const float left = std::round(corners[0].x);
    const float right = std::round(corners[3].x);
    const float top = std::round(static_cast<float>(_height) - corners[1].y);
    const float bottom = std::round(static_cast<float>(_height) - corners[0].y);
    if (_pixelScaleX == 0) {
        return {left, top, right - left, bottom - top};
    }
    // Each edge on a whole window pixel, and the corner and the size a quarter pixel past it, so that
    // cutting them to whole numbers after scaling gives exactly those pixels (no rounding error can fall
    // below). A rectangle that covers no window pixel is empty rather than one pixel wide.
    auto span = [](float from, float to, float scale, float& start, float& size) {
        const float first = std::round(from * scale);
        const float last = std::round(to * scale);
        start = (first + 0.25f) / scale;
        size = last > first ? (last - first + 0.25f) / scale : 0;
    };
    SDL_FRect rect{};
    span(left, right, _pixelScaleX, rect.x, rect.w);
    span(top, bottom, _pixelScaleY, rect.y, rect.h);
    return rect;
}

void Painter::CopyRect(SDL_Texture* texture, std::uint64_t content, const Vector2 (&corners)[4],
                       const Vector2 (&uv)[4], const SDL_Color& c) {
    const SDL_FRect target = Snapped(corners);
    if (target.w <= 0 || target.h <= 0) {
        return;
    }
    if (texture == nullptr) {
        _list.AddFill(target, c);
    } else {
        _list.AddCopy(texture, content, SourceRect(texture, uv), target, 0, FlipOf(uv), c);
    }
}

namespace {

// The texture coordinates take the whole picture of that size, the right way round.
bool TakesWhole(const Vector2 (&uv)[4], int width, int height) {
    const Vector2(&u)[4] = uv;
    const bool unflipped = u[0].x < u[3].x && u[0].y > u[1].y;
    return unflipped && std::lround(u[0].x * static_cast<float>(width)) == 0 &&
           std::lround(u[3].x * static_cast<float>(width)) == width &&
           std::lround(u[1].y * static_cast<float>(height)) == 0 &&
           std::lround(u[0].y * static_cast<float>(height)) == height;
}

} // namespace

bool Painter::DrawnSize(TextureSource& texture, TextureVariant variant, const Vector2 (&corners)[4],
                        const SDL_Color& c) {
    const SDL_FRect target = Snapped(corners);
    if (target.w <= 0 || target.h <= 0) {
        return false;
    }
    SDL_Rect pixels{};
    std::uint64_t content = 0;
    SDL_Texture* drawn = texture.DrawnTextureFor(_renderer, variant, target, pixels, &content);
    if (drawn == nullptr) {
        return false;
    }
    _list.AddUnscaledCopy(drawn, content, pixels, target, c);
    return true;
}

void Painter::Quad(TextureSource* texture, TextureVariant variant, const Vector2 (&corners)[4],
                   const Vector2 (&uv)[4], const Color& color) {
    if (color.a <= 0.0f || _renderer == nullptr) {
        return;
    }
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    // A picture drawn whole, smaller than it is: once its place settles, copied from a texture of its drawn
    // size.
    if (texture != nullptr && IsAxisAligned(corners, uv) &&
        TakesWhole(uv, texture->Width(), texture->Height()) && DrawnSize(*texture, variant, corners, c)) {
        ++_quads;
        return;
    }
    std::uint64_t content = 0;
    SDL_Texture* sdlTexture =
        texture != nullptr ? texture->TextureFor(_renderer, variant, &content) : nullptr;
    if (texture != nullptr && sdlTexture == nullptr) {
        return;
    }
    ++_quads;
    if (IsAxisAligned(corners, uv)) {
        CopyRect(sdlTexture, content, corners, uv, c);
        return;
    }
    // A turned picture (the victory shine, a curved text's glyphs) as one rotated copy: SDL's software
    // renderer crashes on large triangles reaching far off the surface.
    if (sdlTexture != nullptr && HasRectangleUv(uv) && IsRectangle(corners)) {
        CopyRotated(sdlTexture, content, corners, uv, c);
        return;
    }
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = SDL_Vertex{SDL_FPoint{corners[i].x, static_cast<float>(_height) - corners[i].y}, c,
                             SDL_FPoint{uv[i].x, uv[i].y}};
    }
    _list.AddQuad(sdlTexture, content, quad);
}

} // namespace Platform
