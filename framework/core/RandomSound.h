#pragma once
// A sound that plays one of its clips, chosen uniformly at each play.

#include "framework/core/Sound.h"

#include <vector>

namespace Tarvo::Implementation {

class RandomSound final : public Sound {
public:
    [[nodiscard]] std::shared_ptr<Platform::AudioClip> GetClip() override;

    void VisitFields(Platform::FieldVisitor& v) override;

    std::vector<std::shared_ptr<Platform::AudioClip>> clip;
};

} // namespace Tarvo::Implementation
