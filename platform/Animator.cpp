/*
 * Runs a state machine over the states and transitions of a controller asset, which it reads but
 * does not change. SetTrigger only records a name; the next Update looks for a matching transition
 * and enters its target through Play, which restarts the state's time.
 */
#include "platform/Animator.h"

#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AnimatorController::VisitFields(FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Field(v, "defaultState", defaultState);
    Field(v, "states", states);
    Field(v, "transitions", transitions);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& state : states) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

void Animator::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "controller", controller);
}

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    // Triggers set for the old controller are dropped too, so they cannot fire in the new one.
    _state = controller ? controller->defaultState : std::string();
    _time = 0;
    _triggers.clear();
}

void Animator::OnEnable() {
    // A state that is already set is kept, so enabling again resumes it instead of restarting.
    if (_state.empty() && controller) {
        _state = controller->defaultState;
        _time = 0;
    }
}

void Animator::Play(std::string_view stateName) {
    // The name is not checked here; a state the controller lacks has length 0 and so a normalized
    // time of 1.
    _state = std::string(stateName);
    _time = 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) {
        _triggers.emplace_back(name);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(_triggers, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

float Animator::CurrentStateLength() const {
    if (!controller) {
        return 0;
    }
    const AnimatorState* state = controller->FindState(_state);
    return state != nullptr ? state->length : 0;
}

float Animator::NormalizedTime() const {
    float length = CurrentStateLength();
    // A state of length 2 gives 1.5 after 3 seconds; a length of 0 counts as ended and avoids the
    // division.
    return length > 0 ? _time / length : 1;
}

void Animator::Update() {
    // Time advances before the triggers are looked at, so a state entered in this frame starts at
    // exactly 0.
    _time += Time::DeltaTime();
    if (!controller || _triggers.empty()) {
        return;
    }
    // A trigger is used up by the transition it fires; one without a transition stays set.
    for (const auto& transition : controller->transitions) {
        // The order of the list decides between several set triggers, and at most one transition
        // fires per frame; the others wait.
        if (IsTriggerSet(transition.trigger)) {
            ResetTrigger(transition.trigger);
            Play(transition.to);
            return;
        }
    }
}

} // namespace Platform
