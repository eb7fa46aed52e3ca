#pragma once
// The game's broadcast points. The level routine dispatches them; listeners subscribe from anywhere.

#include "framework/core/Signal.h"

namespace Sources::Core {

struct Signals {
    struct Game {
        // All pairs were found, before the victory scoring runs.
        [[nodiscard]] static Tarvo::Signal<>& Victory();
        // After a defeat, once the tiles have faded.
        [[nodiscard]] static Tarvo::Signal<>& Lose();
        // The steps ran out with pairs left, before the steps-are-over window opens.
        [[nodiscard]] static Tarvo::Signal<>& OutOfMoves();
        // A level starts, right after its "started" analytics events.
        [[nodiscard]] static Tarvo::Signal<>& Start();
    };
};

} // namespace Sources::Core
