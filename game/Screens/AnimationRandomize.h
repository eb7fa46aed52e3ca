#pragma once
// Gives a decoration's animator one of several controllers each time it shows, so that decorations of the
// same kind do not move in step.

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"

#include <memory>
#include <vector>

namespace Sources::UI::Behaviour {

class AnimationRandomize : public Platform::Component {
public:
    void OnEnable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    Platform::Ref<Platform::Animator> animator;
    std::vector<std::shared_ptr<Platform::AnimatorController>> variables;
};

} // namespace Sources::UI::Behaviour
