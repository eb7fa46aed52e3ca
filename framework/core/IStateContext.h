/*
 * Switches states through a shared pointer, so the caller may keep its own reference.
 */
#pragma once

#include <memory>

namespace Tarvo {

class IGameState;

class IStateContext {
public:
    virtual ~IStateContext() = default;
    virtual void TransitionTo(std::shared_ptr<IGameState> state) = 0;
};

} // namespace Tarvo
