#pragma once
// A convenient base for states: keeps the context.

#include "framework/core/IGameState.h"

namespace Tarvo {

class GameState : public virtual IGameState {
public:
    [[nodiscard]] StateContext* Context() const override { return _context; }
    void SetContext(StateContext* context) override { _context = context; }

private:
    StateContext* _context = nullptr;
};

} // namespace Tarvo
