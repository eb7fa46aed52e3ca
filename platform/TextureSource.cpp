#include "platform/TextureSource.h"

#include "platform/Console.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// Numbers the uploads of every source.
std::uint64_t g_uploads = 0;
// Numbers the frames drawn; a texture drawn in this frame or the one before may still be in a draw list.
std::uint64_t g_frame = 2;
std::size_t g_budget = TextureSource::DefaultBudget;

std::size_t BytesOf(SDL_Texture* texture) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Textures replaced by larger ones (a grown atlas) while a draw list may still hold them: destroyed once
// their renderer's frame is drawn.
struct Retired {
    SDL_Renderer* renderer;
    SDL_Texture* texture;
};
std::vector<Retired>& RetiredTextures() {
    static std::vector<Retired> retired;
    return retired;
}

void DestroyRetired(SDL_Renderer* renderer) {
    std::erase_if(RetiredTextures(), [renderer](const Retired& r) {
        if (r.renderer != renderer) {
            return false;
        }
        SDL_DestroyTexture(r.texture);
        return true;
    });
}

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

// Pixels a band of rows at a time can be converted from: every format SDL converts without a palette or a
// color key (which a whole-surface conversion turns into alpha).
bool ConvertsByRows(const SDL_Surface* surface) {
    return !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) &&
           !SDL_ISPIXELFORMAT_FOURCC(surface->format->format) &&
           SDL_HasColorKey(const_cast<SDL_Surface*>(surface)) == SDL_FALSE;
}

// The format SDL_CreateTextureFromSurface gives RGBA pixels on this renderer: RGBA itself where the renderer
// has it, else its first format with alpha.
Uint32 TextureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0) {
        return SDL_PIXELFORMAT_RGBA32;
    }
    const Uint32* formats = info.texture_formats;
    const Uint32* end = formats + info.num_texture_formats;
    if (std::find(formats, end, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)) != end) {
        return SDL_PIXELFORMAT_RGBA32;
    }
    const Uint32* alpha = std::find_if(formats, end, [](Uint32 format) {
        return !SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format);
    });
    return alpha != end ? *alpha : formats[0];
}

// RGBA rows in place to their luma, alpha kept.
void ToGray(Uint8* rows, int width, int count, int pitch) {
    for (int y = 0; y < count; ++y) {
        Uint8* pixel = rows + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x, pixel += 4) {
            // RGBA32 is byte order R, G, B, A on every platform.
            auto luma = static_cast<Uint8>(
                std::min(255.0f, 0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2] + 0.5f));
            pixel[0] = pixel[1] = pixel[2] = luma;
        }
    }
}

// Fills the texture (of `format`) with the picture at left, top (the whole texture by default), in grayscale
// when asked. The conversion goes a band of rows at a time: a converted copy of the whole picture would be as
// large as the texture, and a full-screen picture's would add its size to the peak of memory each time one
// is uploaded.
bool Fill(SDL_Texture* texture, Uint32 format, SDL_Surface* pixels, bool gray, int left = 0, int top = 0) {
    const Uint32 from = pixels->format->format;
    if (from == format && !gray) {
        const SDL_Rect area{left, top, pixels->w, pixels->h};
        return SDL_UpdateTexture(texture, &area, pixels->pixels, pixels->pitch) == 0;
    }
    constexpr int BandBytes = 256 * 1024;
    const int width = pixels->w;
    const int pitch = 4 * width;
    const int rowsPerBand = std::max(1, BandBytes / pitch);
    std::vector<Uint8> rgba(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rowsPerBand));
    std::vector<Uint8> converted(format == SDL_PIXELFORMAT_RGBA32 ? 0 : rgba.size());
    bool filled = true;
    for (int row = 0; row < pixels->h && filled; row += rowsPerBand) {
        const int rows = std::min(rowsPerBand, pixels->h - row);
        const auto* in =
            static_cast<const Uint8*>(pixels->pixels) + static_cast<std::ptrdiff_t>(row) * pixels->pitch;
        filled = SDL_ConvertPixels(width, rows, from, in, pixels->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                   pitch) == 0;
        if (gray) {
            ToGray(rgba.data(), width, rows, pitch);
        }
        Uint8* out = rgba.data();
        if (filled && !converted.empty()) {
            filled = SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch, format,
                                       converted.data(), pitch) == 0;
            out = converted.data();
        }
        const SDL_Rect band{left, top + row, width, rows};
        filled = filled && SDL_UpdateTexture(texture, &band, out, pitch) == 0;
    }
    return filled;
}

} // namespace

TextureSource::TextureSource(SDL_Surface* surface)
    : _surface(ToRgba(surface)), _width(_surface->w), _height(_surface->h), _nextLive(g_firstLive) {
    if (_nextLive != nullptr) {
        _nextLive->_previousLive = this;
    }
    g_firstLive = this;
}

TextureSource::TextureSource(int width, int height, Decoder decoder, std::string name, Origin origin)
    : _width(width), _height(height), _decoder(std::move(decoder)), _name(std::move(name)), _origin(origin),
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

void TextureSource::Update(const SDL_Rect& area, SDL_Surface* pixels) {
    if (_surface != nullptr) {
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_Rect target = area;
        SDL_BlitSurface(pixels, nullptr, _surface, &target);
    }
    for (Upload& upload : _uploads) {
        for (int index = 0; index < 2; ++index) {
            SDL_Texture* texture = upload.texture[index];
            if (texture == nullptr || upload.version[index] != _version) {
                continue;
            }
            Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
            SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
            if (!Fill(texture, format, pixels, index == 1, area.x, area.y)) {
                Console::Error(std::string("Cannot update a texture: ") + SDL_GetError());
            }
            upload.content[index] = ++g_uploads;
        }
    }
}

void TextureSource::Resize(int width, int height) {
    _width = width;
    _height = height;
    ++_version;
}

SDL_Surface* TextureSource::Pixels(bool& decoded) {
    decoded = false;
    if (_surface != nullptr || !_decoder || _failed) {
        return _surface;
    }
    SDL_Surface* pixels = _decoder();
    std::string problem = pixels == nullptr ? std::string(SDL_GetError()) : std::string();
    if (pixels != nullptr && !ConvertsByRows(pixels)) {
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
        Console::Error(_origin == Origin::File ? "Sprite '" + _name + "': cannot read the picture: " + problem
                                               : "Cannot make the pixels of " + _name + ": " + problem);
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
    it->drawn[index] = g_frame;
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
    SDL_Texture*& texture = it->texture[index];
    const Uint32 format = TextureFormat(renderer);
    Uint32 kept = SDL_PIXELFORMAT_UNKNOWN;
    int width = 0;
    int height = 0;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, &kept, nullptr, &width, &height);
    }
    if (texture == nullptr || kept != format || width != source->w || height != source->h) {
        if (texture != nullptr) {
            RetiredTextures().push_back({renderer, texture});
            texture = nullptr;
        }
        if (FromFile()) {
            // Room first, so that the idle pictures do not add to the peak of the new one.
            const std::size_t bytes =
                static_cast<std::size_t>(source->w) * static_cast<std::size_t>(source->h) * 4;
            Trim(renderer, g_budget > bytes ? g_budget - bytes : 0);
        }
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, source->w, source->h);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    if (texture == nullptr || !Fill(texture, format, source, index == 1)) {
        Console::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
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
    DestroyRetired(renderer);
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

void TextureSource::SetBudget(std::size_t bytes) noexcept {
    g_budget = bytes;
}

std::size_t TextureSource::Budget() noexcept {
    return g_budget;
}

void TextureSource::FrameDrawn(SDL_Renderer* renderer) {
    DestroyRetired(renderer);
    Trim(renderer, g_budget);
    ++g_frame;
}

std::size_t TextureSource::FileTextureBytes(SDL_Renderer* renderer) {
    std::size_t bytes = 0;
    for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
        if (!source->FromFile()) {
            continue;
        }
        for (const Upload& upload : source->_uploads) {
            if (upload.renderer != renderer) {
                continue;
            }
            for (SDL_Texture* texture : upload.texture) {
                bytes += texture != nullptr ? BytesOf(texture) : 0;
            }
        }
    }
    return bytes;
}

void TextureSource::Trim(SDL_Renderer* renderer, std::size_t bytes) {
    std::size_t taken = FileTextureBytes(renderer);
    while (taken > bytes) {
        // The largest idle texture, the least recently drawn of equals: the fewest pictures to decode again
        // for the room, and those are mostly the backgrounds of screens left, while the small pieces that
        // most screens share stay. A walk over the live sources, which are a few hundred.
        Upload* victim = nullptr;
        int victimIndex = 0;
        std::size_t victimBytes = 0;
        for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
            if (!source->FromFile()) {
                continue;
            }
            for (Upload& upload : source->_uploads) {
                if (upload.renderer != renderer) {
                    continue;
                }
                for (int i = 0; i < 2; ++i) {
                    if (upload.texture[i] == nullptr || upload.drawn[i] + 1 >= g_frame) {
                        continue;
                    }
                    const std::size_t size = BytesOf(upload.texture[i]);
                    if (victim == nullptr || size > victimBytes ||
                        (size == victimBytes && upload.drawn[i] < victim->drawn[victimIndex])) {
                        victim = &upload;
                        victimIndex = i;
                        victimBytes = size;
                    }
                }
            }
        }
        if (victim == nullptr) {
            return; // what is left was drawn in the last two frames
        }
        taken -= victimBytes;
        SDL_DestroyTexture(victim->texture[victimIndex]);
        victim->texture[victimIndex] = nullptr;
        victim->version[victimIndex] = -1;
    }
}

} // namespace Platform
