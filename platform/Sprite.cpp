#include "platform/Sprite.h"

#include "platform/Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace Platform {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("Sprite '" + file.generic_string() + "': " + what);
}

Sprite::Settings ReadSettings(const std::filesystem::path& png) {
    Sprite::Settings settings;
    std::filesystem::path meta = png;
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
        Fail(meta, std::string("bad value: ") + e.what());
    }
    return settings;
}

} // namespace

Sprite::Sprite(std::shared_ptr<TextureSource> texture, const Settings& settings, std::string name)
    : _texture(std::move(texture)), _settings(settings) {
    SetName(std::move(name));
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file) {
    Settings settings = ReadSettings(file);
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (surface == nullptr) {
        Fail(file, std::string("cannot read the picture: ") + IMG_GetError());
    }
    const float w = static_cast<float>(surface->w);
    const float h = static_cast<float>(surface->h);
    const Vector4& b = settings.border;
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > w || b.y + b.w > h) {
        SDL_FreeSurface(surface);
        Fail(file, "border does not fit the picture");
    }
    return FromSurface(surface, settings, file.stem().string());
}

void Sprite::RegisterLoader() {
    Assets::RegisterLoader<Sprite>({".png"}, [](const AssetFile& file) { return LoadFile(file.file); });
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, const Settings& settings,
                                            std::string name) {
    return std::make_shared<Sprite>(std::make_shared<TextureSource>(surface), settings, std::move(name));
}

} // namespace Platform
