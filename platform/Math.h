/*
 * Gives names to the glm vector, quaternion and matrix types and adds colour and rectangle values
 * with small helpers. The helpers return new values and do not change their operands.
 */
#pragma once
// Small value types of the engine: vectors, colours and rectangles.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Channels are floats where 1 is full intensity, and a default colour is opaque white. Nothing
// clamps them.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    [[nodiscard]] constexpr Color WithAlpha(float alpha) const noexcept { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    [[nodiscard]] static constexpr Color White() { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color Black() { return {0, 0, 0, 1}; }
    [[nodiscard]] static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB or 0xRRGGBBAA written as a hexadecimal number.
    [[nodiscard]] static constexpr Color Rgb(unsigned rgb, float alpha = 1) {
        // Each byte is shifted down and scaled: 0xFF8000 gives red 1, green 128 / 255 = about
        // 0.502 and blue 0.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

// t is not clamped: 0 gives a, 1 gives b, and 2 goes as far again beyond b.
[[nodiscard]] inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// An axis-aligned rectangle: position of the minimum corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        // MinMax(2, 3, 10, 7) has width 8 and height 4. Corners in the wrong order give a negative
        // size, and Contains is then false for any point.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    [[nodiscard]] constexpr float XMin() const noexcept { return x; }
    [[nodiscard]] constexpr float YMin() const noexcept { return y; }
    [[nodiscard]] constexpr float XMax() const noexcept { return x + width; }
    [[nodiscard]] constexpr float YMax() const noexcept { return y + height; }
    [[nodiscard]] constexpr Vector2 Center() const noexcept { return {x + width / 2, y + height / 2}; }
    [[nodiscard]] constexpr Vector2 Size() const noexcept { return {width, height}; }
    [[nodiscard]] constexpr bool Contains(Vector2 p) const noexcept {
        // The minimum edges belong to the rectangle and the maximum edges do not, so a point on
        // the border between two adjacent rectangles lies in only one of them.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // Whether the two share any area (touching edges do not count).
    [[nodiscard]] constexpr bool Overlaps(const Rect& other) const noexcept {
        return x < other.XMax() && other.x < XMax() && y < other.YMax() && other.y < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Platform
