#pragma once
// A named output group that sources route to; its volume scales every source sent to it. Groups are data
// assets: the group's name is its asset's name ("Music", "Effects").

#include "platform/Object.h"

#include <algorithm>

namespace Platform {

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup() = default;
    explicit AudioMixerGroup(std::string name, float volume = 1.0f) : Object(std::move(name)), volume(volume) {}

    // 0 (silent) to 1 (as played).
    [[nodiscard]] float Volume() const noexcept { return std::clamp(volume, 0.0f, 1.0f); }
    void SetVolume(float value) noexcept { volume = value; }

    void VisitFields(FieldVisitor& v) override {
        Object::VisitFields(v);
        Field(v, "volume", volume);
    }

    float volume = 1.0f;
};

} // namespace Platform
