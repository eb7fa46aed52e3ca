#pragma once
// How a sprite or UI graphic is coloured: as it is, or in grayscale (locked chapters).

#include "platform/Asset.h"
#include "platform/Fields.h"
#include "platform/TextureSource.h"

#include <array>
#include <memory>
#include <string_view>

namespace Platform {

enum class Shader { Default, Grayscale };

inline constexpr std::array<std::string_view, 2> ShaderNames{"Default", "Grayscale"};
template <> struct EnumNames<Shader> {
    static constexpr std::span<const std::string_view> names{ShaderNames};
};

class Material final : public Asset {
public:
    explicit Material(Shader shader = Shader::Default, std::string name = {}) : shader(shader) {
        SetName(std::move(name));
    }

    // The shared built-in materials.
    [[nodiscard]] static const std::shared_ptr<Material>& Default();
    [[nodiscard]] static const std::shared_ptr<Material>& Grayscale();

    // Lets the asset store load ".material" files (JSON: {"shader": "Grayscale"}).
    static void RegisterLoader();

    [[nodiscard]] TextureVariant Variant() const noexcept {
        return shader == Shader::Grayscale ? TextureVariant::Grayscale : TextureVariant::Normal;
    }
    void VisitFields(FieldVisitor& v) override { Field(v, "shader", shader); }

    Shader shader = Shader::Default;
};

[[nodiscard]] inline TextureVariant VariantOf(const std::shared_ptr<Material>& material) noexcept {
    return material ? material->Variant() : TextureVariant::Normal;
}

} // namespace Platform
