#include "platform/Font.h"

#include "platform/Assets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Platform {

namespace {

void EnsureTtf() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw std::runtime_error(std::string("Cannot start the font renderer: ") + TTF_GetError());
    }
}

constexpr int AtlasStart = 256;
constexpr int AtlasLimit = 4096;

} // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font, int pixelSize) : _font(font), _pixelSize(pixelSize) {
    _ascent = static_cast<float>(TTF_FontAscent(font));
    _descent = static_cast<float>(TTF_FontDescent(font));
    _lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    int side = AtlasStart;
    while (side < AtlasLimit && side < pixelSize * 8) {
        side *= 2;
    }
    // One row of glyphs to begin with: most sizes draw a word or a number, and the atlas grows taller when
    // its glyphs do not fit (they keep their places, so what was drawn stays the same). Its sides stay powers
    // of two, at which the coordinates of its pixels are exact.
    int height = 1;
    while (height < side && height < TTF_FontHeight(font) + 3) {
        height *= 2;
    }
    _texture = std::make_unique<TextureSource>(
        side, height, [this] { return Draw(); }, "the glyph atlas of size " + std::to_string(pixelSize),
        TextureSource::Origin::Program);
    _glyphs.reserve(128);
}

GlyphAtlas::~GlyphAtlas() {
    TTF_CloseFont(_font);
}

const Glyph* GlyphAtlas::Get(char32_t codePoint) {
    if (auto it = _glyphs.find(codePoint); it != _glyphs.end()) {
        return &it->second;
    }
    if (const Glyph* glyph = Rasterise(codePoint)) {
        return glyph;
    }
    if (codePoint != U'?') {
        const Glyph* fallback = Get(U'?');
        if (fallback != nullptr) {
            _glyphs.emplace(codePoint, *fallback);
        }
        return fallback;
    }
    return nullptr;
}

float GlyphAtlas::Kerning(char32_t previous, char32_t current) const {
    if (previous == 0) {
        return 0;
    }
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, previous, current));
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    const int atlasWidth = _texture->Width();
    for (;;) {
        const int atlasHeight = _texture->Height();
        if (_shelfX + width + 1 > atlasWidth) {
            _shelfX = 1;
            _shelfY += _shelfHeight + 1;
            _shelfHeight = 0;
        }
        if (_shelfY + height + 1 <= atlasHeight && width + 2 <= atlasWidth) {
            x = _shelfX;
            y = _shelfY;
            _shelfX += width + 1;
            _shelfHeight = std::max(_shelfHeight, height);
            return true;
        }
        if (atlasHeight >= AtlasLimit) {
            return false;
        }
        // Full: twice as tall, with the glyphs so far where they were.
        _texture->Resize(atlasWidth, atlasHeight * 2);
    }
}

SDL_Surface* GlyphAtlas::Draw() const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, _texture->Width(), _texture->Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    // Transparent white between the glyphs, so that filtering at a cell's edge blends towards white.
    SDL_FillRect(surface, nullptr, 0x00ffffff);
    for (const auto& [codePoint, glyph] : _glyphs) {
        if (!glyph.visible) {
            continue;
        }
        if (SDL_Surface* rendered =
                TTF_RenderGlyph32_Blended(_font, codePoint, SDL_Color{255, 255, 255, 255})) {
            SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
            SDL_Rect target{glyph.x, glyph.y, rendered->w, rendered->h};
            SDL_BlitSurface(rendered, nullptr, surface, &target);
            SDL_FreeSurface(rendered);
        }
    }
    return surface;
}

const Glyph* GlyphAtlas::Rasterise(char32_t codePoint) {
    if (TTF_GlyphIsProvided32(_font, codePoint) == 0) {
        return nullptr;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return nullptr;
    }
    Glyph glyph;
    glyph.advance = static_cast<float>(advance);
    if (maxX > minX && maxY > minY) {
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, codePoint, SDL_Color{255, 255, 255, 255});
        if (rendered != nullptr) {
            int x = 0;
            int y = 0;
            if (Place(rendered->w, rendered->h, x, y)) {
                // In the atlas's own format, which textures mostly take as they are: nothing to convert.
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
                _texture->Update(SDL_Rect{x, y, rendered->w, rendered->h}, rgba != nullptr ? rgba : rendered);
                SDL_FreeSurface(rgba);
                glyph.x = x;
                glyph.y = y;
                glyph.width = rendered->w;
                glyph.height = rendered->h;
                // The rendered cell starts at the pen (or at the glyph's left overhang) and at the ascent
                // line.
                glyph.left = static_cast<float>(std::min(0, minX));
                glyph.top = _ascent;
                glyph.visible = true;
            }
            SDL_FreeSurface(rendered);
        }
    }
    return &_glyphs.emplace(codePoint, glyph).first->second;
}

Font::Font(std::vector<std::uint8_t> data, std::string name) : _data(std::move(data)) {
    SetName(std::move(name));
}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Font '" + file.generic_string() + "': cannot open the file");
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EnsureTtf();
    // Open once to see that it is a font at all; atlases open their own sizes later.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* probe = rw != nullptr ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (probe == nullptr) {
        throw std::runtime_error("Font '" + file.generic_string() + "': not a readable TrueType font (" +
                                 TTF_GetError() + ")");
    }
    TTF_CloseFont(probe);
    return std::make_shared<Font>(std::move(data), file.stem().string());
}

void Font::RegisterLoader() {
    Assets::RegisterLoader<Font>({".ttf", ".otf"}, [](const AssetFile& file) { return LoadFile(file.file); });
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = _atlases.find(pixelSize);
    if (it != _atlases.end()) {
        return *it->second;
    }
    EnsureTtf();
    SDL_RWops* rw = SDL_RWFromConstMem(_data.data(), static_cast<int>(_data.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        throw std::runtime_error("Font '" + Name() + "': cannot open size " + std::to_string(pixelSize) +
                                 " (" + TTF_GetError() + ")");
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    return *_atlases.emplace(pixelSize, std::make_unique<GlyphAtlas>(font, pixelSize)).first->second;
}

} // namespace Platform
