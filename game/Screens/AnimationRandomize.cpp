/*
 * Draws a controller at random whenever the component is enabled, so the same one can come up
 * twice running.
 */
#include "game/Screens/AnimationRandomize.h"

#include "platform/Random.h"

namespace Sources::UI::Behaviour {

void AnimationRandomize::OnEnable() {
    Platform::Animator* target = animator.Get();
    if (target == nullptr || variables.empty()) {
        return;
    }
    // The size is the upper bound, so this relies on Range excluding it: three controllers give 0
    // to 2.
    target->SetController(
        variables[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(variables.size())))]);
}

void AnimationRandomize::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "animator", animator);
    Platform::Field(v, "variables", variables);
}

} // namespace Sources::UI::Behaviour
