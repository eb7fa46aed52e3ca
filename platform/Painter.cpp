#include "platform/Painter.h"

#include <algorithm>

namespace Platform {

namespace {
Uint8 Channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }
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
        SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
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

void Painter::Quad(TextureSource* texture, TextureVariant variant, const Vector2 (&corners)[4],
                   const Vector2 (&uv)[4], const Color& color) {
    if (color.a <= 0.0f || _renderer == nullptr) {
        return;
    }
    SDL_Texture* sdlTexture = texture != nullptr ? texture->TextureFor(_renderer, variant) : nullptr;
    if (sdlTexture != _texture || _vertices.size() + 4 > 65536) {
        Flush();
        _texture = sdlTexture;
    }
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back(SDL_Vertex{SDL_FPoint{corners[i].x, static_cast<float>(_height) - corners[i].y}, c,
                                       SDL_FPoint{uv[i].x, uv[i].y}});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + i);
    }
    ++_quads;
}

} // namespace Platform
