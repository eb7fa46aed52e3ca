/*
 * Stops the game's time for as long as the list of holders is not empty, with one state shared by
 * all callers.
 */
#include "game/Services/GamePause.h"

#include "platform/Statics.h"
#include "platform/Time.h"

#include <algorithm>
#include <vector>

namespace Sources::Core {

namespace {

struct State {
    State() { holders.reserve(4); }
    std::vector<const void*> holders;
    // The time scale to go back to once the last holder lets go.
    float timeScale = 1;
};

State& S() {
    static Platform::ProcessWide<State> state;
    return state.Get();
}

} // namespace

void GamePause::Hold(const void* holder) {
    State& s = S();
    if (std::find(s.holders.begin(), s.holders.end(), holder) != s.holders.end()) {
        return;
    }
    // Only the first holder saves the scale: with a second one the saved value would be 0, and
    // time would never resume.
    if (s.holders.empty()) {
        s.timeScale = Platform::Time::TimeScale();
        Platform::Time::SetTimeScale(0);
    }
    s.holders.push_back(holder);
}

void GamePause::Release(const void* holder) {
    State& s = S();
    // Releasing something that holds nothing changes nothing. With two holders, the first release
    // leaves time at 0 and the second restores it.
    if (std::erase(s.holders, holder) > 0 && s.holders.empty()) {
        Platform::Time::SetTimeScale(s.timeScale);
    }
}

bool GamePause::IsPaused() {
    return !S().holders.empty();
}

} // namespace Sources::Core
