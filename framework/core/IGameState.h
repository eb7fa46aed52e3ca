#pragma once
// A state of a StateContext. States choose their callbacks by also implementing IGameStateStart,
// IGameStateStop or IGameStateUpdate.

namespace Tarvo {

class StateContext;

class IGameState {
public:
    virtual ~IGameState() = default;
    [[nodiscard]] virtual StateContext* Context() const = 0;
    virtual void SetContext(StateContext* context) = 0;
};

} // namespace Tarvo
