/*
 * Turns a PNG and its optional settings file into a sprite without decoding the pixels up front.
 * LoadFile reads the settings, takes the size from the PNG header, checks the border against it
 * and gives TextureSource two functions that produce the pixels later. Bad settings or a bad
 * header end in Fail, which throws with the file's name. FromSurface goes round all of this and
 * wraps pixels that already exist.
 */
#include "platform/Sprite.h"

#include "platform/Assets.h"
#include "platform/PngRows.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Platform {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("Sprite '" + file.generic_string() + "': " + what);
}

Sprite::Settings ReadSettings(const std::filesystem::path& png) {
    Sprite::Settings settings;
    std::filesystem::path meta = png;
    // Appended to the full name, so "a.png" looks for "a.png.meta.json". Without that file, or for
    // a key it lacks, the defaults stay.
    meta += ".meta.json";
    std::ifstream in(meta);
    if (!in) {
        return settings;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        Fail(meta, std::string("malformed JSON: ") + e.what());
    }
    if (!json.is_object()) {
        Fail(meta, "expected a JSON object");
    }
    try {
        if (json.contains("pixelsPerUnit")) {
            settings.pixelsPerUnit = json.at("pixelsPerUnit").get<float>();
            // WorldSize divides by this value, so zero is refused. The negated comparison would
            // also refuse NaN, which "<= 0" lets through.
            if (!(settings.pixelsPerUnit > 0)) {
                Fail(meta, "pixelsPerUnit must be positive");
            }
        }
        if (json.contains("border")) {
            const auto& b = json.at("border");
            if (!b.is_array() || b.size() != 4) {
                Fail(meta, "border must be [left, bottom, right, top]");
            }
            settings.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        }
        if (json.contains("pivot")) {
            const auto& p = json.at("pivot");
            if (!p.is_array() || p.size() != 2) {
                Fail(meta, "pivot must be [x, y]");
            }
            settings.pivot = {p[0].get<float>(), p[1].get<float>()};
        }
    } catch (const nlohmann::json::exception& e) {
        // Reached for a wrong JSON type, such as text in place of a number. The std::runtime_error
        // from the Fail calls above is not a JSON exception and passes this handler.
        Fail(meta, std::string("bad value: ") + e.what());
    }
    return settings;
}

// Bytes 00 00 09 24 (hex) give 9 * 256 + 36 = 2340. Each byte is widened before its shift so that
// the top one cannot land in the sign bit of an int.
std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// The picture's size, from its header, is checked before anything is decoded: a file of a hundred bytes
// may claim a picture of gigabytes, which the decoder would set out to allocate.
std::pair<int, int> CheckHeader(const std::filesystem::path& file) {
    // The signature, then the header chunk's length and type, its width and height.
    constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(file, "cannot read the picture: the file cannot be opened");
    }
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The byte count is tested first, so a file shorter than 24 bytes fails here and its size
    // fields are never used.
    if (in.gcount() != sizeof header || !std::equal(std::begin(Signature), std::end(Signature), header) ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        Fail(file, "cannot read the picture: it is not a PNG file");
    }
    const std::uint32_t width = BigEndian(header + 16);
    const std::uint32_t height = BigEndian(header + 20);
    // The product is taken in 64 bits so that it cannot wrap. 8192x2048 is exactly MaxPixels and
    // passes; 8192x8192 is refused although each side is allowed. The side limit also makes the
    // casts to int below exact.
    if (width == 0 || height == 0 || width > Sprite::MaxSide || height > Sprite::MaxSide ||
        std::uint64_t{width} * height > Sprite::MaxPixels) {
        Fail(file, "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels; a picture has 1 to " + std::to_string(Sprite::MaxSide) +
                       " pixels a side and at most " + std::to_string(Sprite::MaxPixels) + " pixels");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

Sprite::Sprite(std::shared_ptr<TextureSource> texture, const Settings& settings, std::string name)
    : _texture(std::move(texture)), _settings(settings) {
    SetName(std::move(name));
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file) {
    Settings settings = ReadSettings(file);
    const auto [width, height] = CheckHeader(file);
    const Vector4& b = settings.border;
    // x and z are left and right, y and w bottom and top. On a picture 50 wide, 30 + 30 is
    // refused, while 25 + 25 passes and leaves no middle.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > static_cast<float>(width) ||
        b.y + b.w > static_cast<float>(height)) {
        Fail(file, "border does not fit the picture");
    }
    // Read into its textures when first drawn, a band of rows at a time; a picture that cannot be read so is
    // decoded whole and let go once uploaded.
    auto rows = [path = file.string()] { return OpenPngRows(path); };
    // The path is captured by value because this runs after LoadFile has returned. The argument 1
    // makes SDL_image close the stream, also when decoding fails.
    auto decode = [path = file.string()]() -> SDL_Surface* {
        return IMG_LoadTyped_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, "PNG");
    };
    return std::make_shared<Sprite>(std::make_shared<TextureSource>(width, height, std::move(rows),
                                                                    std::move(decode), file.generic_string()),
                                    settings, file.stem().string());
}

void Sprite::RegisterLoader() {
    Assets::RegisterLoader<Sprite>({".png"}, [](const AssetFile& file) { return LoadFile(file.file); });
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, const Settings& settings,
                                            std::string name) {
    return std::make_shared<Sprite>(std::make_shared<TextureSource>(surface), settings, std::move(name));
}

} // namespace Platform
