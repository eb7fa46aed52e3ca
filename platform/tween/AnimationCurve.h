#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite interpolation between
// neighbouring keys. Outside the key range the wrap modes decide: hold the end value, repeat, or go back and
// forth. An authored record: its keys and wrap modes are fields.

#include "platform/Fields.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void VisitFields(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "value", value);
        Field(v, "inTangent", inTangent);
        Field(v, "outTangent", outTangent);
    }
};

enum class CurveWrapMode { ClampForever, Loop, PingPong };
inline constexpr std::array<std::string_view, 3> CurveWrapModeNames{"ClampForever", "Loop", "PingPong"};
template <> struct EnumNames<CurveWrapMode> {
    static constexpr std::span<const std::string_view> names{CurveWrapModeNames};
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // The keys in time order; an empty curve evaluates to 0.
    [[nodiscard]] const std::vector<Keyframe>& Keys() const noexcept { return keys; }
    void SetKeys(std::vector<Keyframe> newKeys);
    [[nodiscard]] float Evaluate(float time) const noexcept;

    [[nodiscard]] CurveWrapMode PreWrapMode() const noexcept { return preWrapMode; }
    void SetPreWrapMode(CurveWrapMode mode) noexcept { preWrapMode = mode; }
    [[nodiscard]] CurveWrapMode PostWrapMode() const noexcept { return postWrapMode; }
    void SetPostWrapMode(CurveWrapMode mode) noexcept { postWrapMode = mode; }

    void VisitFields(FieldVisitor& v) {
        Field(v, "keys", keys);
        Field(v, "preWrapMode", preWrapMode);
        Field(v, "postWrapMode", postWrapMode);
    }

    std::vector<Keyframe> keys;
    CurveWrapMode preWrapMode = CurveWrapMode::ClampForever;
    CurveWrapMode postWrapMode = CurveWrapMode::ClampForever;
};

} // namespace Platform
