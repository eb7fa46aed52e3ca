#pragma once

#include "framework/core/IGameState.h"

namespace Tarvo {

// A state called once per frame (from the loop's EventUpdate) while it is current.
class IGameStateUpdate : public virtual IGameState {
public:
    virtual void OnUpdate() = 0;
};

} // namespace Tarvo
