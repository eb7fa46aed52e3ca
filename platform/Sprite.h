#pragma once
// A picture from a PNG file. An optional sidecar "<file>.meta.json" gives its pixels per world unit
// ("pixelsPerUnit", default 100), the 9-slice border in pixels ("border": [left, bottom, right, top]) and the
// pivot ("pivot": [x, y], 0..1 from the bottom left, default the centre).

#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/TextureSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>

struct SDL_Surface;

namespace Platform {

struct SpriteSettings {
    float pixelsPerUnit = 100;
    Vector4 border{0, 0, 0, 0}; // left, bottom, right, top, in pixels
    Vector2 pivot{0.5f, 0.5f};
};

class Sprite final : public Asset {
public:
    using Settings = SpriteSettings;

    Sprite(std::shared_ptr<TextureSource> texture, const Settings& settings, std::string name = {});

    // The largest picture a file may hold (the largest asset is 2340x1080): its size is checked in the
    // file's header before the picture is decoded.
    static constexpr std::uint32_t MaxSide = 8192;
    static constexpr std::uint64_t MaxPixels = 4096 * 4096;

    // Loads the PNG and its sidecar. Throws std::runtime_error naming the file and what is wrong (a file
    // that is no PNG, a picture larger than the limits above, ...).
    [[nodiscard]] static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file);
    // A sprite of the given pixels (takes the surface); for generated pictures and tests.
    [[nodiscard]] static std::shared_ptr<Sprite>
    FromSurface(SDL_Surface* surface, const Settings& settings = {}, std::string name = {});

    // Lets the asset store load ".png" files as sprites.
    static void RegisterLoader();

    [[nodiscard]] TextureSource& Texture() const noexcept { return *_texture; }
    [[nodiscard]] float Width() const noexcept { return static_cast<float>(_texture->Width()); }
    [[nodiscard]] float Height() const noexcept { return static_cast<float>(_texture->Height()); }
    [[nodiscard]] float PixelsPerUnit() const noexcept { return _settings.pixelsPerUnit; }
    [[nodiscard]] const Vector4& Border() const noexcept { return _settings.border; }
    [[nodiscard]] const Vector2& Pivot() const noexcept { return _settings.pivot; }
    // Size in world units.
    [[nodiscard]] Vector2 WorldSize() const noexcept {
        return {Width() / _settings.pixelsPerUnit, Height() / _settings.pixelsPerUnit};
    }

private:
    std::shared_ptr<TextureSource> _texture;
    Settings _settings;
};

} // namespace Platform
