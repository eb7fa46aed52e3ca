#pragma once
// A small animation state machine: named states with lengths, triggers that move to a state, and a current
// state whose time runs on scaled time. Views animate with it (show and hide states), decorations pick one of
// several controllers so that they do not move in step. What a state looks like is left to the components
// that read CurrentStateName() and NormalizedTime().

#include "platform/Component.h"
#include "platform/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;

    void VisitFields(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "length", length);
        Field(v, "loop", loop);
    }
};

// Setting the trigger moves the machine from any state to the state "to".
struct AnimatorTransition {
    std::string trigger;
    std::string to;

    void VisitFields(FieldVisitor& v) {
        Field(v, "trigger", trigger);
        Field(v, "to", to);
    }
};

class AnimatorController : public DataAsset {
public:
    void VisitFields(FieldVisitor& v) override;
    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;

    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

class Animator : public Component {
public:
    [[nodiscard]] const std::shared_ptr<AnimatorController>& Controller() const noexcept {
        return controller;
    }
    // Replaces the controller and starts its default state.
    void SetController(std::shared_ptr<AnimatorController> value);

    // Switches to the state at once.
    void Play(std::string_view stateName);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    [[nodiscard]] const std::string& CurrentStateName() const noexcept { return _state; }
    // The length in seconds of the current state (of the one layer), 0 without one.
    [[nodiscard]] float CurrentStateLength() const;
    [[nodiscard]] float StateTime() const noexcept { return _time; }
    // Time in the state as a fraction of its length (beyond 1 once a non-looping state has ended).
    [[nodiscard]] float NormalizedTime() const;

    void OnEnable() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

    std::shared_ptr<AnimatorController> controller;

private:
    std::string _state;
    float _time = 0;
    std::vector<std::string> _triggers;
};

} // namespace Platform
