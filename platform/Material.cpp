#include "platform/Material.h"

namespace Platform {

const std::shared_ptr<Material>& Material::Default() {
    static const auto material = std::make_shared<Material>(Shader::Default, "Default");
    return material;
}

const std::shared_ptr<Material>& Material::Grayscale() {
    static const auto material = std::make_shared<Material>(Shader::Grayscale, "Grayscale");
    return material;
}

} // namespace Platform
