#pragma once
// A named output group that sources route to; its volume scales every source sent to it. Groups are data
// assets: the group's name is its asset's name ("Music", "Effects").

#include "platform/DataAsset.h"

#include <algorithm>

namespace Platform {

class AudioMixerGroup : public DataAsset {
public:
    AudioMixerGroup() = default;
    explicit AudioMixerGroup(std::string name, float volume = 1.0f) : volume(volume) {
        SetName(std::move(name));
    }

    // 0 (silent) to 1 (as played).
    [[nodiscard]] float Volume() const noexcept { return std::clamp(volume, 0.0f, 1.0f); }
    void SetVolume(float value) noexcept { volume = value; }

    void VisitFields(FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        Field(v, "volume", volume);
    }

    float volume = 1.0f;
};

} // namespace Platform
