#pragma once
// The hidden component that carries the frame loop: every platform call on it only raises the matching event.

#include "platform/Component.h"
#include "platform/Event.h"

namespace Tarvo::Internal {

class LoopHost final : public Platform::Component {
public:
    LoopHost();

    Platform::Event<> EventStart;
    Platform::Event<> EventQuit;
    Platform::Event<bool> EventFocus;
    Platform::Event<bool> EventPause;
    Platform::Event<> EventUpdate;
    Platform::Event<> EventAfterUpdate;
    Platform::Event<> EventFixedStep;

    void Start() override { EventStart.Raise(); }
    void Update() override { EventUpdate.Raise(); }
    void LateUpdate() override { EventAfterUpdate.Raise(); }
    void FixedUpdate() override { EventFixedStep.Raise(); }
    void OnApplicationFocus(bool focus) override { EventFocus.Raise(focus); }
    void OnApplicationPause(bool pause) override { EventPause.Raise(pause); }
    void OnApplicationQuit() override { EventQuit.Raise(); }
};

} // namespace Tarvo::Internal
