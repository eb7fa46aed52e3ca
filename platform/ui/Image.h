#pragma once
// A UI picture: stretched over its rectangle (simple), 9-sliced by the sprite's border (sliced: the corners
// keep their size, the edges and the centre stretch), or filled horizontally up to fillAmount (filled).
// Without a sprite it is a plain rectangle of its colour.

#include "platform/Sprite.h"
#include "platform/ui/Graphic.h"

#include <array>

namespace Platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal };
inline constexpr std::array<std::string_view, 3> ImageTypeNames{"Simple", "Sliced", "Filled"};
inline constexpr std::array<std::string_view, 1> FillMethodNames{"Horizontal"};
template <> struct EnumNames<ImageType> {
    static constexpr std::span<const std::string_view> names{ImageTypeNames};
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::span<const std::string_view> names{FillMethodNames};
};

class Image : public Graphic {
public:
    [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const noexcept { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    [[nodiscard]] ImageType Type() const noexcept { return type; }
    void SetType(ImageType value) noexcept { type = value; }
    [[nodiscard]] float FillAmount() const noexcept { return fillAmount; }
    void SetFillAmount(float value) noexcept;

    void Draw(Painter& painter, const Matrix4& toScreen, float groupAlpha) override;
    void VisitFields(FieldVisitor& v) override;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // 0: fills from the left, 1: from the right
    float fillAmount = 1;
    float pixelsPerUnitMultiplier = 1;

private:
    void DrawSliced(Painter& painter, const Matrix4& toScreen, const Rect& rect, const Color& c);
};

} // namespace Platform
