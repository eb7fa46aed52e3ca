#pragma once
// A TrueType font. Glyphs are rasterised on demand, per pixel size, into a growing atlas that text labels
// draw from. The atlas keeps no pixels of its own: a new glyph is written into the textures that hold the
// atlas, and a texture made whole (a new renderer, a grown atlas) is drawn again from the font, glyph by
// glyph in the same places, which gives the same pixels.

#include "platform/Asset.h"
#include "platform/TextureSource.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace Platform {

// One glyph of an atlas: its cell in the atlas and where the cell sits relative to the pen on the baseline
// (pixels, y up).
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0; // cell in the atlas, y down
    float left = 0;                          // cell's left edge from the pen
    float top = 0;                           // cell's top edge above the baseline
    float advance = 0;
    bool visible = false; // has pixels (not a space)
};

class GlyphAtlas {
public:
    GlyphAtlas(TTF_Font* font, int pixelSize);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // The glyph of the code point, or of '?' when the font lacks it; nullptr only when even that is missing.
    [[nodiscard]] const Glyph* Get(char32_t codePoint);
    [[nodiscard]] float Kerning(char32_t previous, char32_t current) const;
    [[nodiscard]] int PixelSize() const noexcept { return _pixelSize; }
    [[nodiscard]] float Ascent() const noexcept { return _ascent; }
    [[nodiscard]] float Descent() const noexcept { return _descent; }
    [[nodiscard]] float LineSkip() const noexcept { return _lineSkip; }
    [[nodiscard]] TextureSource& Texture() noexcept { return *_texture; }

private:
    const Glyph* Rasterise(char32_t codePoint);
    bool Place(int width, int height, int& x, int& y);
    // The whole atlas, drawn from the font: a new surface, or null with SDL's error set.
    SDL_Surface* Draw() const;

    TTF_Font* _font;
    int _pixelSize;
    float _ascent = 0, _descent = 0, _lineSkip = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unique_ptr<TextureSource> _texture;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
};

class Font final : public Asset {
public:
    Font(std::vector<std::uint8_t> data, std::string name);
    ~Font() override;

    // Loads a TTF file. Throws std::runtime_error naming the file and what is wrong.
    [[nodiscard]] static std::shared_ptr<Font> LoadFile(const std::filesystem::path& file);

    // Lets the asset store load ".ttf" and ".otf" files as fonts.
    static void RegisterLoader();

    // The atlas of the size in pixels (at least 1).
    [[nodiscard]] GlyphAtlas& Atlas(int pixelSize);

private:
    std::vector<std::uint8_t> _data;
    std::map<int, std::unique_ptr<GlyphAtlas>> _atlases;
};

} // namespace Platform
