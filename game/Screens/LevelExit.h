#pragma once
// Where a level is left for when it is lost or given up: its chapter's screen, or the menu after an extra
// level (the daily board), which no chapter screen lists.

namespace Sources::UI {

struct LevelExit {
    static void Leave();
};

} // namespace Sources::UI
