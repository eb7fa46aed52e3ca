#include "platform/TextureSource.h"

#include "platform/Console.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// Numbers the uploads of every source.
std::uint64_t g_uploads = 0;
// Numbers the frames drawn; a texture drawn in this frame or the one before may still be in a draw list.
std::uint64_t g_frame = 2;
std::size_t g_budget = TextureSource::DefaultBudget;
bool g_keepDrawnSizes = true;
// The frames each renderer drew, which say whether a picture stayed in one place from one frame of its
// renderer to the next (a screenshot's renderer may draw between two frames of a window's).
std::vector<std::pair<SDL_Renderer*, std::uint64_t>> g_rendererFrames;

// Pixels pass between a picture and its textures this many bytes of rows at a time, never a whole picture's.
constexpr int BandBytes = 256 * 1024;

// The rows of `pitch` bytes in a band, for a picture of `height` rows.
int RowsPerBand(int pitch, int height) {
    return std::clamp(BandBytes / pitch, 1, std::max(1, height));
}

std::uint64_t& FramesOf(SDL_Renderer* renderer) {
    auto it = std::find_if(g_rendererFrames.begin(), g_rendererFrames.end(),
                           [&](const auto& entry) { return entry.first == renderer; });
    if (it == g_rendererFrames.end()) {
        g_rendererFrames.emplace_back(renderer, 0);
        return g_rendererFrames.back().second;
    }
    return it->second;
}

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

// Fills `height` rows of `width` pixels of the texture (of `format`) from left, top, a band of rows at a
// time, in grayscale when asked; `read(row, rows, pixels, pitch)` writes the band's rows as RGBA32. A
// converted copy of a whole picture would be as large as the texture, and a full-screen picture's would add
// its size to the peak of memory each time one is uploaded.
template <typename Read>
bool FillBands(SDL_Texture* texture, Uint32 format, int width, int height, bool gray, int left, int top,
               Read&& read) {
    const int pitch = 4 * width;
    const int rowsPerBand = RowsPerBand(pitch, height);
    std::vector<Uint8> rgba(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rowsPerBand));
    std::vector<Uint8> converted(format == SDL_PIXELFORMAT_RGBA32 ? 0 : rgba.size());
    bool filled = true;
    for (int row = 0; row < height && filled; row += rowsPerBand) {
        const int rows = std::min(rowsPerBand, height - row);
        filled = read(row, rows, rgba.data(), pitch);
        if (filled && gray) {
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

// Fills the texture (of `format`) with the picture at left, top (the whole texture by default), in grayscale
// when asked.
bool Fill(SDL_Texture* texture, Uint32 format, SDL_Surface* pixels, bool gray, int left = 0, int top = 0) {
    const Uint32 from = pixels->format->format;
    if (from == format && !gray) {
        const SDL_Rect area{left, top, pixels->w, pixels->h};
        return SDL_UpdateTexture(texture, &area, pixels->pixels, pixels->pitch) == 0;
    }
    return FillBands(texture, format, pixels->w, pixels->h, gray, left, top,
                     [&](int row, int rows, Uint8* rgba, int pitch) {
                         const auto* in = static_cast<const Uint8*>(pixels->pixels) +
                                          static_cast<std::ptrdiff_t>(row) * pixels->pitch;
                         return SDL_ConvertPixels(pixels->w, rows, from, in, pixels->pitch,
                                                  SDL_PIXELFORMAT_RGBA32, rgba, pitch) == 0;
                     });
}

std::string OtherSize(int width, int height, int claimedWidth, int claimedHeight) {
    return "it is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, not " +
           std::to_string(claimedWidth) + "x" + std::to_string(claimedHeight) + " as its header said";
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

TextureSource::TextureSource(int width, int height, RowDecoder rows, Decoder decoder, std::string name)
    : TextureSource(width, height, std::move(decoder), std::move(name)) {
    _rows = std::move(rows);
}

TextureSource::~TextureSource() {
    Release();
    SDL_FreeSurface(_surface);
    (_previousLive != nullptr ? _previousLive->_nextLive : g_firstLive) = _nextLive;
    if (_nextLive != nullptr) {
        _nextLive->_previousLive = _previousLive;
    }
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
        problem = OtherSize(pixels->w, pixels->h, _width, _height);
        SDL_FreeSurface(pixels);
        pixels = nullptr;
    }
    if (pixels == nullptr) {
        Failed(problem);
        return nullptr;
    }
    decoded = true;
    return pixels;
}

void TextureSource::Failed(const std::string& problem) {
    // Once: the picture stays blank, and a frame that draws it is not slowed by decoding it again.
    _failed = true;
    Console::Error(_origin == Origin::File ? "Sprite '" + _name + "': cannot read the picture: " + problem
                                           : "Cannot make the pixels of " + _name + ": " + problem);
}

void TextureSource::Release() {
    for (auto& upload : _uploads) {
        for (int i = 0; i < 2; ++i) {
            for (SDL_Texture* texture : {upload.texture[i], upload.sized[i].texture}) {
                if (texture != nullptr) {
                    SDL_DestroyTexture(texture);
                }
            }
        }
    }
    _uploads.clear();
}

bool TextureSource::Place::operator==(const Place& other) const noexcept {
    return target.x == other.target.x && target.y == other.target.y && target.w == other.target.w &&
           target.h == other.target.h && logicalWidth == other.logicalWidth &&
           logicalHeight == other.logicalHeight && outputWidth == other.outputWidth &&
           outputHeight == other.outputHeight;
}

TextureSource::Upload& TextureSource::UploadFor(SDL_Renderer* renderer) {
    auto it = std::find_if(_uploads.begin(), _uploads.end(),
                           [&](const Upload& u) { return u.renderer == renderer; });
    if (it == _uploads.end()) {
        Upload upload;
        upload.renderer = renderer;
        _uploads.push_back(upload);
        return _uploads.back();
    }
    return *it;
}

SDL_Texture* TextureSource::TextureFor(SDL_Renderer* renderer, TextureVariant variant,
                                       std::uint64_t* content) {
    Upload* it = &UploadFor(renderer);
    const int index = variant == TextureVariant::Grayscale ? 1 : 0;
    it->drawn[index] = g_frame;
    if (it->texture[index] != nullptr && it->version[index] == _version) {
        if (content != nullptr) {
            *content = it->content[index];
        }
        return it->texture[index];
    }
    if (FromFile() && _surface == nullptr && !_failed) {
        // Room first, for the texture and what is made beside it (a whole decode's pixels, the textures
        // through which it is drawn at its drawn size): the idle pictures would add to the peak. A large
        // picture's upload is the peak of a screen's opening, and every idle texture that can be made again
        // goes; for a smaller one, those beyond the budget.
        const std::size_t bytes = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4;
        if (bytes >= EagerBytes) {
            LetGoIdle(renderer);
        } else {
            Trim(renderer, g_budget > 2 * bytes ? g_budget - 2 * bytes : 0);
        }
    }
    // A picture read in bands goes straight into its texture; one decoded whole is uploaded from its pixels.
    std::unique_ptr<Rows> rows = _surface == nullptr && _rows && !_failed ? _rows() : nullptr;
    if (rows != nullptr && (rows->Width() != _width || rows->Height() != _height)) {
        Failed(OtherSize(rows->Width(), rows->Height(), _width, _height));
        return nullptr;
    }
    bool decoded = false;
    SDL_Surface* source = rows != nullptr ? nullptr : Pixels(decoded);
    if (rows == nullptr && source == nullptr) {
        return nullptr;
    }
    const int pictureWidth = rows != nullptr ? rows->Width() : source->w;
    const int pictureHeight = rows != nullptr ? rows->Height() : source->h;
    SDL_Texture*& texture = it->texture[index];
    const Uint32 format = TextureFormat(renderer);
    Uint32 kept = SDL_PIXELFORMAT_UNKNOWN;
    int width = 0;
    int height = 0;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, &kept, nullptr, &width, &height);
    }
    if (texture == nullptr || kept != format || width != pictureWidth || height != pictureHeight) {
        if (texture != nullptr) {
            RetiredTextures().push_back({renderer, texture});
            texture = nullptr;
        }
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, pictureWidth, pictureHeight);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    bool filled = false;
    if (texture != nullptr && rows != nullptr) {
        filled =
            FillBands(texture, format, pictureWidth, pictureHeight, index == 1, 0, 0,
                      [&](int, int count, Uint8* rgba, int pitch) { return rows->Read(rgba, count, pitch); });
    } else if (texture != nullptr) {
        filled = Fill(texture, format, source, index == 1);
    }
    if (rows != nullptr && !rows->Problem().empty()) {
        // Bad midway: no half picture is shown, and a draw list may still hold the texture.
        Failed(rows->Problem());
        if (texture != nullptr) {
            RetiredTextures().push_back({renderer, texture});
            texture = nullptr;
        }
        it->version[index] = -1;
        return nullptr;
    }
    if (!filled) {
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
    g_rendererFrames.erase(std::remove_if(g_rendererFrames.begin(), g_rendererFrames.end(),
                                          [&](const auto& entry) { return entry.first == renderer; }),
                           g_rendererFrames.end());
    for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
        auto it = std::find_if(source->_uploads.begin(), source->_uploads.end(),
                               [&](const Upload& u) { return u.renderer == renderer; });
        if (it == source->_uploads.end()) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            for (SDL_Texture* texture : {it->texture[i], it->sized[i].texture}) {
                if (texture != nullptr) {
                    SDL_DestroyTexture(texture);
                }
            }
        }
        source->_uploads.erase(it);
    }
}

void TextureSource::KeepDrawnSizes(bool keep) noexcept {
    g_keepDrawnSizes = keep;
}

void TextureSource::SetBudget(std::size_t bytes) noexcept {
    g_budget = bytes;
}

std::size_t TextureSource::Budget() noexcept {
    return g_budget;
}

void TextureSource::FrameDrawn(SDL_Renderer* renderer) {
    DestroyRetired(renderer);
    LetGoShadowed(renderer);
    Trim(renderer, g_budget);
    ++FramesOf(renderer);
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
            for (int i = 0; i < 2; ++i) {
                for (SDL_Texture* texture : {upload.texture[i], upload.sized[i].texture}) {
                    bytes += texture != nullptr ? BytesOf(texture) : 0;
                }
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
        SDL_Texture** victim = nullptr;
        std::uint64_t victimDrawn = 0;
        int* victimVersion = nullptr;
        std::size_t victimBytes = 0;
        auto consider = [&](SDL_Texture*& texture, std::uint64_t drawn, int& version) {
            if (texture == nullptr || drawn + 1 >= g_frame) {
                return;
            }
            const std::size_t size = BytesOf(texture);
            if (victim == nullptr || size > victimBytes || (size == victimBytes && drawn < victimDrawn)) {
                victim = &texture;
                victimDrawn = drawn;
                victimVersion = &version;
                victimBytes = size;
            }
        };
        for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
            if (!source->FromFile()) {
                continue;
            }
            for (Upload& upload : source->_uploads) {
                if (upload.renderer != renderer) {
                    continue;
                }
                for (int i = 0; i < 2; ++i) {
                    consider(upload.texture[i], upload.drawn[i], upload.version[i]);
                    consider(upload.sized[i].texture, upload.sized[i].drawn, upload.sized[i].version);
                }
            }
        }
        if (victim == nullptr) {
            return; // what is left was drawn in the last two frames
        }
        taken -= victimBytes;
        SDL_DestroyTexture(*victim);
        *victim = nullptr;
        *victimVersion = -1;
    }
}

void TextureSource::LetGoIdle(SDL_Renderer* renderer) {
    for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
        if (!source->_decoder) {
            continue;
        }
        for (Upload& upload : source->_uploads) {
            if (upload.renderer != renderer) {
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                for (auto [texture, drawn, version] :
                     {std::tuple{&upload.texture[i], upload.drawn[i], &upload.version[i]},
                      std::tuple{&upload.sized[i].texture, upload.sized[i].drawn,
                                 &upload.sized[i].version}}) {
                    if (*texture != nullptr && drawn + 1 < g_frame) {
                        SDL_DestroyTexture(*texture);
                        *texture = nullptr;
                        *version = -1;
                    }
                }
            }
        }
    }
}

void TextureSource::LetGoShadowed(SDL_Renderer* renderer) {
    for (TextureSource* source = g_firstLive; source != nullptr; source = source->_nextLive) {
        for (Upload& upload : source->_uploads) {
            if (upload.renderer != renderer) {
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                if (upload.texture[i] != nullptr && upload.sized[i].texture != nullptr &&
                    upload.drawn[i] + 1 < g_frame) {
                    SDL_DestroyTexture(upload.texture[i]);
                    upload.texture[i] = nullptr;
                    upload.version[i] = -1;
                }
            }
        }
    }
}

namespace {

// The pixels of the renderer's current target that an opaque drawing covers, along one row and one column
// (output pixels, at a scale of 1): the first and last opaque pixel of each. Empty when none is.
SDL_Rect CoveredAlong(SDL_Renderer* renderer, int row, int column, int width, int height) {
    std::vector<Uint32> line(static_cast<std::size_t>(std::max(width, height)));
    auto span = [&](const SDL_Rect& read, int count, int& first, int& last) {
        first = -1;
        last = -1;
        if (SDL_RenderReadPixels(renderer, &read, SDL_PIXELFORMAT_RGBA32, line.data(),
                                 read.w * static_cast<int>(sizeof(Uint32))) != 0) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            // RGBA32 is byte order R, G, B, A on every platform.
            if (reinterpret_cast<const Uint8*>(&line[static_cast<std::size_t>(i)])[3] == 255) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
    };
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    span({0, std::clamp(row, 0, height - 1), width, 1}, width, left, right);
    span({std::clamp(column, 0, width - 1), 0, 1, height}, height, top, bottom);
    if (left < 0 || top < 0) {
        return {0, 0, 0, 0};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

bool TextureSource::ThroughScreen(SDL_Renderer* renderer, SDL_Texture* full, const Place& place,
                                  const std::function<void()>& sampled, SDL_Texture*& sized, SDL_Rect& at) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    int fullWidth = 0;
    int fullHeight = 0;
    SDL_QueryTexture(full, &format, nullptr, &fullWidth, &fullHeight);
    const int width = place.outputWidth;
    const int height = place.outputHeight;
    // The screen as the window has it, in a texture of its size; and as plain output pixels, to read it.
    auto screen = [&] { SDL_RenderSetLogicalSize(renderer, place.logicalWidth, place.logicalHeight); };
    auto pixels = [&] { SDL_RenderSetLogicalSize(renderer, 0, 0); };
    SDL_Texture* scratch = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* probe = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
    SDL_Rect origin{};
    SDL_Rect covered{};
    bool made = scratch != nullptr && probe != nullptr && SDL_SetRenderTarget(renderer, scratch) == 0;
    if (made) {
        const Uint32 white = 0xFFFFFFFF;
        SDL_UpdateTexture(probe, nullptr, &white, sizeof white);
        SDL_SetTextureBlendMode(probe, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        // Where the screen lands (the viewport), then where the picture lands: found by drawing, so that the
        // renderer's own rounding decides, as it does for the picture. Each is read along the output row and
        // column through a point inside it.
        auto cover = [&](const SDL_FRect& rect, int row, int column) {
            pixels();
            SDL_RenderClear(renderer);
            screen();
            SDL_RenderCopyExF(renderer, probe, nullptr, &rect, 0, nullptr, SDL_FLIP_NONE);
            pixels();
            return CoveredAlong(renderer, row, column, width, height);
        };
        screen();
        float sx = 1;
        float sy = 1;
        SDL_RenderGetScale(renderer, &sx, &sy);
        const auto screenWidth = static_cast<float>(place.logicalWidth > 0 ? place.logicalWidth : width);
        const auto screenHeight = static_cast<float>(place.logicalHeight > 0 ? place.logicalHeight : height);
        // A letterboxed screen is centred in the output.
        origin = cover({0, 0, screenWidth, screenHeight}, height / 2, width / 2);
        const SDL_FRect& t = place.target;
        covered = cover(t, origin.y + static_cast<int>((t.y + t.h / 2) * sy),
                        origin.x + static_cast<int>((t.x + t.w / 2) * sx));
        made = origin.w > 0 && covered.w > 0 &&
               static_cast<long>(covered.w) * covered.h < static_cast<long>(fullWidth) * fullHeight;
    }
    if (made) {
        SDL_RenderClear(renderer);
        screen();
        SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
        made = SDL_RenderCopyExF(renderer, full, nullptr, &place.target, 0, nullptr, SDL_FLIP_NONE) == 0;
        SDL_SetTextureBlendMode(full, SDL_BLENDMODE_BLEND);
        pixels();
        // Drawn for certain (a pixel read back waits for the drawing), so that the full-size texture, if it
        // goes, is gone before the drawn-size one is made.
        Uint32 pixel = 0;
        const SDL_Rect corner{covered.x, covered.y, 1, 1};
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel);
        sampled();
        // A texture that goes keeps its storage in the driver while it stays bound for drawing: the probe
        // takes its place, drawn on one pixel without changing it (blended with no alpha), and a pixel read
        // back waits for that.
        const SDL_FRect dot{static_cast<float>(covered.x), static_cast<float>(covered.y), 1, 1};
        SDL_SetTextureBlendMode(probe, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(probe, 0);
        SDL_RenderCopyF(renderer, probe, nullptr, &dot);
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel);
        // Filled from pixels read back, never drawn into: a driver may keep a drawing target's storage after
        // it is destroyed, attached to the framebuffer it keeps for that size until another target of the
        // size is drawn into, which for the size of a picture on a screen left may never come.
        sized = made ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, covered.w, covered.h)
                     : nullptr;
        made = sized != nullptr;
    }
    if (made) {
        const int pitch = 4 * covered.w;
        const int rowsPerBand = RowsPerBand(pitch, covered.h);
        std::vector<Uint8> band(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rowsPerBand));
        for (int row = 0; row < covered.h && made; row += rowsPerBand) {
            const int rows = std::min(rowsPerBand, covered.h - row);
            const SDL_Rect from{covered.x, covered.y + row, covered.w, rows};
            const SDL_Rect to{0, row, covered.w, rows};
            made = SDL_RenderReadPixels(renderer, &from, format, band.data(), pitch) == 0 &&
                   SDL_UpdateTexture(sized, &to, band.data(), pitch) == 0;
        }
    }
    for (SDL_Texture* texture : {scratch, probe}) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    at = {covered.x - origin.x, covered.y - origin.y, covered.w, covered.h};
    return made;
}

bool TextureSource::MakeDrawn(SDL_Renderer* renderer, TextureVariant variant, Drawn& drawn,
                              const Place& place) {
    // The copy must land on the very pixels the scaled drawing covers, under the same transform: a window's
    // renderer between frames, not clipped, not drawing into a texture.
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    const bool oneToOne = scaleX == 1 && scaleY == 1;
    if (!SDL_RenderTargetSupported(renderer) || SDL_GetRenderTarget(renderer) != nullptr ||
        SDL_RenderIsClipEnabled(renderer) == SDL_TRUE ||
        (oneToOne ? viewport.x != 0 || viewport.y != 0 : place.logicalWidth == 0)) {
        return false;
    }
    const int index = variant == TextureVariant::Grayscale ? 1 : 0;
    Upload& upload = UploadFor(renderer);
    // The one of another place goes first: no draw list of this frame holds it.
    if (drawn.texture != nullptr) {
        SDL_DestroyTexture(drawn.texture);
        drawn.texture = nullptr;
        drawn.version = -1;
    }
    // A full-size texture that no draw list holds goes as soon as it has been sampled.
    const bool fullInUse = upload.texture[index] != nullptr && upload.drawn[index] + 1 >= g_frame;
    auto letGoFull = [&] {
        if (!fullInUse && upload.texture[index] != nullptr) {
            SDL_DestroyTexture(upload.texture[index]);
            upload.texture[index] = nullptr;
            upload.version[index] = -1;
        }
    };
    SDL_Texture* full = TextureFor(renderer, variant);
    if (full == nullptr) {
        return false;
    }
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    int fullWidth = 0;
    int fullHeight = 0;
    SDL_QueryTexture(full, &format, nullptr, &fullWidth, &fullHeight);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);

    // The picture as the scaled drawing samples it, unblended: straight into its texture where the screen
    // is drawn 1:1 (the target's pixels are what it covers), else through a texture of the whole screen
    // under the same transform, from which the pixels it covers are copied.
    SDL_Texture* sized = nullptr;
    SDL_Rect at{};
    bool made = false;
    // Past the screen's edges the renderer cuts the drawing, which the copy must do where the drawing does.
    const SDL_FRect& t = place.target;
    const bool onScreen = t.x >= 0 && t.y >= 0 && t.x + t.w <= static_cast<float>(place.outputWidth) &&
                          t.y + t.h <= static_cast<float>(place.outputHeight);
    if (oneToOne && onScreen) {
        at = {static_cast<int>(t.x), static_cast<int>(t.y), static_cast<int>(t.w), static_cast<int>(t.h)};
        made = static_cast<long>(at.w) * at.h < static_cast<long>(fullWidth) * fullHeight;
        sized = made ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, at.w, at.h) : nullptr;
        made = sized != nullptr && SDL_SetRenderTarget(renderer, sized) == 0;
        if (made) {
            SDL_RenderSetLogicalSize(renderer, 0, 0);
            const SDL_FRect whole{0, 0, t.w, t.h};
            SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
            made = SDL_RenderCopyExF(renderer, full, nullptr, &whole, 0, nullptr, SDL_FLIP_NONE) == 0;
            SDL_SetTextureBlendMode(full, SDL_BLENDMODE_BLEND);
        }
    } else {
        made = ThroughScreen(renderer, full, place, letGoFull, sized, at);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetLogicalSize(renderer, place.logicalWidth, place.logicalHeight);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    if (!made) {
        if (sized != nullptr) {
            SDL_DestroyTexture(sized);
        }
        return false;
    }
    letGoFull();
    SDL_SetTextureBlendMode(sized, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sized, SDL_ScaleModeNearest);
    drawn.texture = sized;
    drawn.place = place;
    drawn.pixels = at;
    drawn.version = _version;
    drawn.content = ++g_uploads;
    return true;
}

SDL_Texture* TextureSource::DrawnTextureFor(SDL_Renderer* renderer, TextureVariant variant,
                                            const SDL_FRect& target, SDL_Rect& pixels,
                                            std::uint64_t* content) {
    if (!FromFile() || _failed || !g_keepDrawnSizes) {
        return nullptr;
    }
    Place place;
    place.target = target;
    SDL_RenderGetLogicalSize(renderer, &place.logicalWidth, &place.logicalHeight);
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (SDL_GetRendererOutputSize(renderer, &place.outputWidth, &place.outputHeight) != 0 ||
        target.w * scaleX * target.h * scaleY >= static_cast<float>(_width) * static_cast<float>(_height)) {
        return nullptr;
    }
    const int index = variant == TextureVariant::Grayscale ? 1 : 0;
    Upload& upload = UploadFor(renderer);
    Drawn& drawn = upload.sized[index];
    const std::uint64_t frame = FramesOf(renderer) + 1;
    if (drawn.texture != nullptr && drawn.version == _version && drawn.place == place) {
        drawn.drawn = g_frame;
        drawn.lastFrame = frame;
        pixels = drawn.pixels;
        if (content != nullptr) {
            *content = drawn.content;
        }
        return drawn.texture;
    }
    // A large picture that is not uploaded whole is kept at its drawn size from its first frame in a place,
    // so that its full-size texture lives only while it is sampled: the first time it is drawn, and when it
    // moves after staying put or because the screen changed its size. One that moved right after it was
    // made waits for its place to settle, as the others do.
    const bool large = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4 >= EagerBytes;
    const Place& was = drawn.place;
    const bool stayed = drawn.content == 0 || drawn.lastFrame - drawn.madeFrame + 1 >= SettledFrames ||
                        was.logicalWidth != place.logicalWidth || was.logicalHeight != place.logicalHeight ||
                        was.outputWidth != place.outputWidth || was.outputHeight != place.outputHeight;
    if (large && stayed && upload.texture[index] == nullptr && drawn.candidateFrames >= 0) {
        drawn.candidate = place;
        drawn.candidateFrames = SettledFrames;
    } else if (drawn.candidate == place) {
        // One place settles at a time: a picture drawn in a second place meanwhile (the other tile of a
        // pair, one in a turn) stays scaled there.
        if (drawn.candidateFrame + 1 == frame) {
            ++drawn.candidateFrames;
        } else if (drawn.candidateFrame != frame) {
            drawn.candidateFrames = 1;
        }
    } else if (drawn.candidateFrames == 0 || drawn.candidateFrame + 1 < frame) {
        drawn.candidate = place;
        drawn.candidateFrames = 1;
    } else {
        return nullptr;
    }
    drawn.candidateFrame = frame;
    // The texture it would replace may be in this frame's draw list.
    if (drawn.candidateFrames < SettledFrames || (drawn.texture != nullptr && drawn.drawn == g_frame)) {
        return nullptr;
    }
    if (!MakeDrawn(renderer, variant, drawn, place)) {
        // Not here: the place is not tried again while the picture stays in it.
        drawn.candidateFrames = std::numeric_limits<int>::min() / 2;
        return nullptr;
    }
    drawn.drawn = g_frame;
    drawn.madeFrame = frame;
    drawn.lastFrame = frame;
    pixels = drawn.pixels;
    if (content != nullptr) {
        *content = drawn.content;
    }
    return drawn.texture;
}

} // namespace Platform
