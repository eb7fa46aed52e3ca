/*
 * Gives the play methods inherited from Sound one fixed clip; if the field is null, they warn and
 * play nothing.
 */
#pragma once
// A sound of one clip.

#include "framework/core/Sound.h"
#include "platform/AudioClip.h"

namespace Tarvo::Implementation {

class SimpleSound final : public Sound {
public:
    [[nodiscard]] std::shared_ptr<Platform::AudioClip> GetClip() override { return clip; }

    void VisitFields(Platform::FieldVisitor& v) override {
        Sound::VisitFields(v);
        Platform::Field(v, "clip", clip);
    }

    std::shared_ptr<Platform::AudioClip> clip;
};

} // namespace Tarvo::Implementation
