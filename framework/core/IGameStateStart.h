#pragma once

#include "framework/core/IGameState.h"

namespace Tarvo {

// A state told when it becomes current.
class IGameStateStart : public virtual IGameState {
public:
    virtual void OnStart() = 0;
};

} // namespace Tarvo
