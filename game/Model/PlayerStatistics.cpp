/*
 * Folds the end of each game into the statistics record it is handed, repairing stored values that
 * are out of range on the way. A game goes through the counters and the streak, then through the
 * time total, and only a won game with a level name goes on to the search for that level's best
 * result. Nothing is kept here between calls: the state is in the record, and the session supplies
 * the shared one.
 */
#include "game/Model/PlayerStatistics.h"

#include "framework/core/Session.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Sources::Core {

namespace {

// One more, from what was stored: a negative count starts again from 0, the largest stays the largest.
int OneMore(int stored) noexcept {
    const int count = Statistics::Count(stored);
    // The limit is tested before adding, because overflowing a signed int is undefined. A stored
    // -3 gives 1.
    return count == INT_MAX ? count : count + 1;
}

// A stored best that is no result (0, negative, not a number) is beaten by any.
bool Better(int steps, float seconds, const LevelRecord& record) {
    const bool noSteps = record.bestSteps <= 0;
    // The negated comparison is also true for NaN; the second test adds infinity.
    const bool noSeconds = !(record.bestSeconds > 0) || !std::isfinite(record.bestSeconds);
    // Against a stored 12 steps in 40 s, 11 steps in 90 s and 12 steps in 35 s are better; 12
    // steps in 40 s is not, so a tie keeps the old result.
    return noSteps || noSeconds || steps < record.bestSteps ||
           (steps == record.bestSteps && seconds < record.bestSeconds);
}

} // namespace

PlayerStatistics& Statistics::Record() {
    return Tarvo::Session<PlayerStatistics>::Get();
}

void Statistics::AddGame(PlayerStatistics& statistics, const GameOutcome& outcome) {
    statistics.gamesPlayed = OneMore(statistics.gamesPlayed);
    if (outcome.won) {
        statistics.gamesWon = OneMore(statistics.gamesWon);
        statistics.currentStreak = OneMore(statistics.currentStreak);
        // Needs the streak already raised above: with both at 4, the current becomes 5 and the
        // longest follows to 5.
        statistics.longestStreak = std::max(Count(statistics.longestStreak), statistics.currentStreak);
    } else {
        statistics.gamesLost = OneMore(statistics.gamesLost);
        statistics.currentStreak = 0;
    }
    // Comes before the early return so that lost games and boards without a name add their time
    // too.
    AddSeconds(statistics, outcome.seconds);
    if (!outcome.won || outcome.level.empty()) {
        return;
    }
    auto& levels = statistics.levels;
    auto it = std::find_if(levels.begin(), levels.end(),
                           [&](const LevelRecord& record) { return record.level == outcome.level; });
    if (it == levels.end()) {
        levels.push_back({std::string(outcome.level), outcome.stepsUsed, outcome.seconds});
        return;
    }
    // The fewest steps is the best result; of equal steps, the quicker game.
    if (Better(outcome.stepsUsed, outcome.seconds, *it)) {
        // Both values are replaced together, so the time stays that of the game with these steps.
        it->bestSteps = outcome.stepsUsed;
        it->bestSeconds = outcome.seconds;
    }
}

void Statistics::AddSeconds(PlayerStatistics& statistics, double seconds) {
    // A total that is NaN would stay NaN through every later addition, so it restarts from 0
    // first.
    if (!std::isfinite(statistics.secondsPlayed) || statistics.secondsPlayed < 0) {
        statistics.secondsPlayed = 0;
    }
    if (std::isfinite(seconds) && seconds > 0) {
        statistics.secondsPlayed += seconds;
    }
}

const LevelRecord* Statistics::Find(const PlayerStatistics& statistics, std::string_view level) {
    auto it = std::find_if(statistics.levels.begin(), statistics.levels.end(),
                           [&](const LevelRecord& record) { return record.level == level; });
    // Points into the vector, so a later AddGame that appends a level can leave it dangling.
    return it != statistics.levels.end() ? &*it : nullptr;
}

} // namespace Sources::Core
