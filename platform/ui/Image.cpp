/*
 * Turns a picture component into textured quads. Draw works out the colour, the texture and the
 * rectangle, then either hands over to DrawSliced, which emits up to nine quads, or adjusts the
 * rectangle and the picture fractions for aspect or fill and emits one. Both paths end in
 * LocalQuad, which maps the corners to the screen and flips the vertical texture coordinate.
 */
#include "platform/ui/Image.h"

#include "platform/Painter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Platform {

namespace {

void LocalQuad(Painter& painter, TextureSource* texture, TextureVariant variant, const Matrix4& toScreen,
               const Rect& r, const Rect& uvRect, const Color& color) {
    // A cell without area draws nothing, which drops the strips of a side whose border is zero.
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const Vector2 local[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) {
        screen[i] = Vector2(toScreen * Vector4(local[i], 0, 1));
    }
    // uvRect is in picture fractions from the bottom left; textures run from the top.
    const float u0 = uvRect.XMin(), u1 = uvRect.XMax();
    const float v0 = 1 - uvRect.YMin(), v1 = 1 - uvRect.YMax();
    const Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    painter.Quad(texture, variant, screen, uv, color);
}

} // namespace

void Image::SetFillAmount(float value) noexcept {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Draw(Painter& painter, const Matrix4& toScreen, float groupAlpha) {
    const Color c = DrawColor(groupAlpha);
    if (c.a <= 0) {
        return;
    }
    Rect r = GetRectTransform().GetRect();
    TextureSource* texture = sprite ? &sprite->Texture() : nullptr;
    const TextureVariant variant = VariantOf(material);
    // A sliced sprite without a border falls through and is drawn as one stretched quad.
    if (sprite && type == ImageType::Sliced && sprite->Border() != Vector4(0)) {
        DrawSliced(painter, toScreen, r, c);
        return;
    }
    if (sprite && preserveAspect && type == ImageType::Simple) {
        const float aspect = sprite->Width() / sprite->Height();
        // The rectangle is too wide for the picture: 200 x 100 with aspect 1 is cut to a width of
        // 100, and a pivot x of 0.5 moves the left edge in by 50, so the pivot keeps its fraction
        // of the picture.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * GetRectTransform().pivot.x;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * GetRectTransform().pivot.y;
            r.height = h;
        }
    }
    Rect uv{0, 0, 1, 1};
    if (type == ImageType::Filled) {
        // The public field can be written without SetFillAmount, so the range is enforced here
        // too.
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) {
            return;
        }
        // Position and texture are cut by the same fraction, so the picture is uncovered and not
        // squeezed: 0.25 from the right of a 200-wide rectangle keeps the last 50 units and shows
        // u from 0.75 to 1.
        const float width = r.width * amount;
        if (fillOrigin == 1) {
            // XMax depends on the width, so the left edge has to move before the width is reduced.
            r.x = r.XMax() - width;
            uv.x = 1 - amount;
        }
        r.width = width;
        uv.width = amount;
    }
    LocalQuad(painter, texture, variant, toScreen, r, uv, c);
}

// Needs a sprite; Draw checks for one before calling.
void Image::DrawSliced(Painter& painter, const Matrix4& toScreen, const Rect& r, const Color& c) {
    const float w = sprite->Width();
    const float h = sprite->Height();
    const Canvas* canvas = GetCanvas();
    float referencePpu = 100;
    if (canvas != nullptr) {
        if (const auto* scaler = const_cast<Canvas*>(canvas)->RootCanvas()->GetComponent<CanvasScaler>()) {
            referencePpu = scaler->referencePixelsPerUnit;
        }
    }
    const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // A sprite with 200 pixels per unit under a reference of 100 gives 0.5, so a 20-pixel border
    // is 10 units thick; a multiplier of 2 makes it 5.
    const float unitsPerPixel = referencePpu / sprite->PixelsPerUnit() / multiplier;
    // Border in local units: left, bottom, right, top; shrunk together when the rectangle is too small.
    Vector4 b = sprite->Border() * unitsPerPixel;
    // One factor for both sides makes the borders meet instead of crossing: 30 and 10 in a width
    // of 20 become 15 and 5, and the middle column vanishes.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        const float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        const float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    // The texture is cut at the border in sprite pixels, whatever scaling or shrinking the drawn
    // border went through.
    const Vector4& px = sprite->Border();
    const float xs[4] = {r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
    const float us[4] = {0, px.x / w, 1 - px.z / w, 1};
    const float vs[4] = {0, px.y / h, 1 - px.w / h, 1};
    const TextureVariant variant = VariantOf(material);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) {
                continue;
            }
            const Rect cell = Rect::MinMax(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            const Rect uv = Rect::MinMax(us[column], vs[row], us[column + 1], vs[row + 1]);
            LocalQuad(painter, &sprite->Texture(), variant, toScreen, cell, uv, c);
        }
    }
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "sprite", sprite);
    Field(v, "type", type);
    Field(v, "preserveAspect", preserveAspect);
    Field(v, "fillCenter", fillCenter);
    Field(v, "fillMethod", fillMethod);
    Field(v, "fillOrigin", fillOrigin);
    Field(v, "fillAmount", fillAmount);
    Field(v, "pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

} // namespace Platform
