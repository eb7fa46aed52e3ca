/*
 * Provides the two shared materials and a loader that builds a material from a JSON file. The
 * loader reports a bad file by throwing, with the reason in the message.
 */
#include "platform/Material.h"

#include "platform/Assets.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace Platform {

const std::shared_ptr<Material>& Material::Default() {
    // Created on first use and then shared, so a change to it shows wherever it is used.
    static const auto material = std::make_shared<Material>(Shader::Default, "Default");
    return material;
}

const std::shared_ptr<Material>& Material::Grayscale() {
    static const auto material = std::make_shared<Material>(Shader::Grayscale, "Grayscale");
    return material;
}

void Material::RegisterLoader() {
    Assets::RegisterLoader<Material>({".material"}, [](const AssetFile& file) -> std::shared_ptr<Asset> {
        std::ifstream in(file.file);
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(std::string("malformed JSON: ") + e.what());
        }
        // An object without a "shader" member counts as Default.
        const std::string shader = json.is_object() ? json.value("shader", std::string("Default")) : "";
        for (std::size_t i = 0; i < ShaderNames.size(); ++i) {
            if (ShaderNames[i] == shader) {
                // The position in ShaderNames is cast to Shader, so the names and the enumerators
                // must stay in the same order.
                return std::make_shared<Material>(static_cast<Shader>(i));
            }
        }
        throw std::runtime_error("unknown shader '" + shader + "' (Default or Grayscale)");
    });
}

} // namespace Platform
