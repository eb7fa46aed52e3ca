#pragma once
// A sequence of melodies: each play takes the next one, and the first follows the last.

#include "framework/core/Sound.h"

#include <vector>

namespace Tarvo::Implementation {

class Music final : public Sound {
public:
    [[nodiscard]] std::shared_ptr<Platform::AudioClip> GetClip() override;

    void VisitFields(Platform::FieldVisitor& v) override;

    std::vector<std::shared_ptr<Platform::AudioClip>> melodies;

private:
    // Where the sequence stands in this run; not stored.
    std::size_t _index = 0;
};

} // namespace Tarvo::Implementation
