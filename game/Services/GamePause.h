#pragma once
// The game stops while something holds it: the game's time stands still (the level's countdown, pairs,
// flights and tiles wait), while the views' own fades, which run on unscaled time, still show and hide
// what holds it. The turn-your-device message and the leave-the-level window hold it while they are shown.

namespace Sources::Core {

class GamePause {
public:
    // Each holder counts once, however often it holds.
    static void Hold(const void* holder);
    static void Release(const void* holder);
    [[nodiscard]] static bool IsPaused();
};

} // namespace Sources::Core
