#include "platform/TextureSource.h"

#include "platform/Console.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Platform {

namespace {

// Numbers the uploads of every source.
std::uint64_t g_uploads = 0;

// Every live source, so that a renderer going away can take its textures back from all of them. The list is
// threaded through the sources themselves from a plain pointer, which no static destructor frees: sources
// kept by other process-wide state may still go away while the program exits.
TextureSource* g_firstLive = nullptr;

SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (surface == nullptr) {
        throw std::invalid_argument("TextureSource needs a surface");
    }
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (converted == nullptr) {
        throw std::runtime_error(std::string("Cannot convert pixels: ") + SDL_GetError());
    }
    return converted;
}

SDL_Surface* GrayscaleCopy(SDL_Surface* source) {
    SDL_Surface* gray = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (gray == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(source);
    SDL_LockSurface(gray);
    for (int y = 0; y < source->h; ++y) {
        const auto* in = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
        auto* out = static_cast<Uint8*>(gray->pixels) + y * gray->pitch;
        for (int x = 0; x < source->w; ++x) {
            // RGBA32 is byte order R, G, B, A on every platform.
            auto luma = static_cast<Uint8>(std::min(255.0f, 0.299f * in[4 * x] + 0.587f * in[4 * x + 1] +
                                                                0.114f * in[4 * x + 2] + 0.5f));
            out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = luma;
            out[4 * x + 3] = in[4 * x + 3];
        }
    }
    SDL_UnlockSurface(gray);
    SDL_UnlockSurface(source);
    return gray;
}

} // namespace

TextureSource::TextureSource(SDL_Surface* surface)
    : _surface(ToRgba(surface)), _width(_surface->w), _height(_surface->h), _nextLive(g_firstLive) {
    if (_nextLive != nullptr) {
        _nextLive->_previousLive = this;
    }
    g_firstLive = this;
}

TextureSource::TextureSource(int width, int height, Decoder decoder, std::string name)
    : _width(width), _height(height), _decoder(std::move(decoder)), _name(std::move(name)),
      _nextLive(g_firstLive) {
    if (_nextLive != nullptr) {
        _nextLive->_previousLive = this;
    }
    g_firstLive = this;
}

TextureSource::~TextureSource() {
    Release();
    SDL_FreeSurface(_surface);
    (_previousLive != nullptr ? _previousLive->_nextLive : g_firstLive) = _nextLive;
    if (_nextLive != nullptr) {
        _nextLive->_previousLive = _previousLive;
    }
}

void TextureSource::Replace(SDL_Surface* surface) {
    SDL_Surface* next = ToRgba(surface);
    Release();
    SDL_FreeSurface(_surface);
    _surface = next;
    _width = next->w;
    _height = next->h;
    _decoder = nullptr;
    ++_version;
}

SDL_Surface* TextureSource::Pixels(bool& decoded) {
    decoded = false;
    if (_surface != nullptr || !_decoder || _failed) {
        return _surface;
    }
    SDL_Surface* pixels = _decoder();
    std::string problem = pixels == nullptr ? std::string(SDL_GetError()) : std::string();
    if (pixels != nullptr) {
        try {
            pixels = ToRgba(pixels);
        } catch (const std::exception& e) {
            pixels = nullptr;
            problem = e.what();
        }
    }
    if (pixels != nullptr && (pixels->w != _width || pixels->h != _height)) {
        problem = "it is " + std::to_string(pixels->w) + "x" + std::to_string(pixels->h) + " pixels, not " +
                  std::to_string(_width) + "x" + std::to_string(_height) + " as its header said";
        SDL_FreeSurface(pixels);
        pixels = nullptr;
    }
    if (pixels == nullptr) {
        // Once: the picture stays blank, and a frame that draws it is not slowed by decoding it again.
        _failed = true;
        Console::Error("Sprite '" + _name + "': cannot read the picture: " + problem);
        return nullptr;
    }
    decoded = true;
    return pixels;
}

void TextureSource::Release() {
    for (auto& upload : _uploads) {
        for (SDL_Texture*& texture : upload.texture) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
                texture = nullptr;
            }
        }
    }
    _uploads.clear();
}

SDL_Texture* TextureSource::TextureFor(SDL_Renderer* renderer, TextureVariant variant,
                                       std::uint64_t* content) {
    auto it = std::find_if(_uploads.begin(), _uploads.end(),
                           [&](const Upload& u) { return u.renderer == renderer; });
    if (it == _uploads.end()) {
        _uploads.push_back(Upload{renderer});
        it = _uploads.end() - 1;
    }
    const int index = variant == TextureVariant::Grayscale ? 1 : 0;
    if (it->texture[index] != nullptr && it->version[index] == _version) {
        if (content != nullptr) {
            *content = it->content[index];
        }
        return it->texture[index];
    }
    bool decoded = false;
    SDL_Surface* source = Pixels(decoded);
    if (source == nullptr) {
        return nullptr;
    }
    SDL_Surface* pixels = index == 1 ? GrayscaleCopy(source) : source;
    if (pixels == nullptr) {
        if (decoded) {
            SDL_FreeSurface(source);
        }
        return nullptr;
    }
    SDL_Texture*& texture = it->texture[index];
    int width = 0;
    int height = 0;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    }
    if (texture != nullptr && width == pixels->w && height == pixels->h) {
        SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch);
    } else {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        texture = SDL_CreateTextureFromSurface(renderer, pixels);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        } else {
            Console::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
        }
    }
    if (pixels != source) {
        SDL_FreeSurface(pixels);
    }
    if (decoded) {
        SDL_FreeSurface(source);
    }
    it->version[index] = _version;
    it->content[index] = ++g_uploads;
    if (content != nullptr) {
        *content = it->content[index];
    }
    return texture;
}

void TextureSource::ForgetRenderer(SDL_Renderer* renderer) {
    for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
        auto it = std::find_if(source->_uploads.begin(), source->_uploads.end(),
                               [&](const Upload& u) { return u.renderer == renderer; });
        if (it == source->_uploads.end()) {
            continue;
        }
        for (SDL_Texture* texture : it->texture) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
        source->_uploads.erase(it);
    }
}

} // namespace Platform
