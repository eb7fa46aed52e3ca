#pragma once
// How the player is doing, kept in a stored record of its own ("PlayerStatistics") and updated at the end of
// each level: games played, won and lost, the current and the longest winning streak, the time spent in
// levels, and each level's best result (the fewest steps and the shortest time of its victories), by the
// level's name. Stars are the progress's own (Chapter, Level). Member names are the stored names; counts
// stored out of range read as 0 and never overflow.

#include "platform/Fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace Sources::Core {

struct LevelRecord {
    std::string level;
    // Of the victories only; 0 before the first.
    int bestSteps = 0;
    float bestSeconds = 0;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "level", level);
        Platform::Field(v, "bestSteps", bestSteps);
        Platform::Field(v, "bestSeconds", bestSeconds);
    }
};

struct PlayerStatistics {
    int gamesPlayed = 0;
    int gamesWon = 0;
    int gamesLost = 0;
    int currentStreak = 0;
    int longestStreak = 0;
    double secondsPlayed = 0;
    std::vector<LevelRecord> levels;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "gamesPlayed", gamesPlayed);
        Platform::Field(v, "gamesWon", gamesWon);
        Platform::Field(v, "gamesLost", gamesLost);
        Platform::Field(v, "currentStreak", currentStreak);
        Platform::Field(v, "longestStreak", longestStreak);
        Platform::Field(v, "secondsPlayed", secondsPlayed);
        Platform::Field(v, "levels", levels);
    }
};

// The end of one game, as the statistics see it.
struct GameOutcome {
    // The level's name ("Level_1_3"); a board with no record of its own (the daily board) has none.
    std::string_view level;
    bool won = false;
    int stepsUsed = 0;
    float seconds = 0;
};

class Statistics {
public:
    [[nodiscard]] static PlayerStatistics& Record();

    // Counts a finished game (won or lost) and keeps a better result of a won level.
    static void AddGame(PlayerStatistics& statistics, const GameOutcome& outcome);
    // Time spent in a level that was left before its end.
    static void AddSeconds(PlayerStatistics& statistics, double seconds);

    // The level's record, or null before its first victory.
    [[nodiscard]] static const LevelRecord* Find(const PlayerStatistics& statistics, std::string_view level);
    // A stored count as shown: 0 for a negative one.
    [[nodiscard]] static int Count(int stored) noexcept { return stored > 0 ? stored : 0; }
};

} // namespace Sources::Core
