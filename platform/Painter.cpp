#include "platform/Painter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

Painter::Painter() {
    _vertices.reserve(4096);
    _indices.reserve(6144);
}

void Painter::Begin(SDL_Renderer* renderer, int width, int height) {
    _renderer = renderer;
    _width = width;
    _height = height;
    _texture = nullptr;
    _quads = 0;
    _vertices.clear();
    _indices.clear();
}

void Painter::Flush() {
    if (_renderer != nullptr && !_indices.empty()) {
        SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
    }
    _vertices.clear();
    _indices.clear();
}

void Painter::Clear(const Color& color) {
    Flush();
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_Rect all{0, 0, _width, _height};
    SDL_RenderFillRect(_renderer, &all);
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

} // namespace

bool Painter::CopyRect(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4],
                       const SDL_Color& c) {
    Flush();
    // Edges snapped to whole pixels, so that neighbouring pieces (9-slice cells) meet without a gap.
    const float left = std::round(corners[0].x);
    const float right = std::round(corners[3].x);
    const float top = std::round(static_cast<float>(_height) - corners[1].y);
    const float bottom = std::round(static_cast<float>(_height) - corners[0].y);
    if (right <= left || bottom <= top) {
        return true;
    }
    const SDL_FRect target{left, top, right - left, bottom - top};
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        return SDL_RenderFillRectF(_renderer, &target) == 0;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const float u0 = std::min(uv[0].x, uv[3].x);
    const float u1 = std::max(uv[0].x, uv[3].x);
    const float v0 = std::min(uv[0].y, uv[1].y);
    const float v1 = std::max(uv[0].y, uv[1].y);
    const SDL_Rect source{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
                          std::max(1, static_cast<int>(std::lround((u1 - u0) * w))),
                          std::max(1, static_cast<int>(std::lround((v1 - v0) * h)))};
    int flip = SDL_FLIP_NONE;
    if (uv[0].x > uv[3].x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    // v runs down the picture: the bottom corner normally has the larger v.
    if (uv[0].y < uv[1].y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const int result = SDL_RenderCopyExF(_renderer, texture, &source, &target, 0, nullptr,
                                         static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return result == 0;
}

void Painter::Quad(TextureSource* texture, TextureVariant variant, const Vector2 (&corners)[4],
                   const Vector2 (&uv)[4], const Color& color) {
    if (color.a <= 0.0f || _renderer == nullptr) {
        return;
    }
    SDL_Texture* sdlTexture = texture != nullptr ? texture->TextureFor(_renderer, variant) : nullptr;
    if (texture != nullptr && sdlTexture == nullptr) {
        return;
    }
    if (IsAxisAligned(corners, uv)) {
        const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
        if (CopyRect(sdlTexture, corners, uv, c)) {
            ++_quads;
            return;
        }
    }
    if (sdlTexture != _texture || _vertices.size() + 4 > 65536) {
        Flush();
        _texture = sdlTexture;
    }
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back(SDL_Vertex{SDL_FPoint{corners[i].x, static_cast<float>(_height) - corners[i].y},
                                       c, SDL_FPoint{uv[i].x, uv[i].y}});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + i);
    }
    ++_quads;
}

} // namespace Platform
