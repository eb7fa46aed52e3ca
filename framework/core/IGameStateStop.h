#pragma once

#include "framework/core/IGameState.h"

namespace Tarvo {

// A state told when it stops being current.
class IGameStateStop : public virtual IGameState {
public:
    virtual void OnStop() = 0;
};

} // namespace Tarvo
