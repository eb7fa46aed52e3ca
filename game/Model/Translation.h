#pragma once
// The keys of the game's texts.

namespace Sources {

struct Translation {
    static constexpr const char* Iso = "ISO";
    static constexpr const char* Localizedname = "LocalizedName";
    static constexpr const char* Victory = "victory";
    static constexpr const char* Defeat = "defeat";
    static constexpr const char* OutOfMoves = "Out of moves!";
    static constexpr const char* RefillMoves = "refill moves";
    static constexpr const char* Watch = "watch";
    static constexpr const char* ChapterOpened = "Chapter opened";
    static constexpr const char* HavingFun = "Having fun?";
    static constexpr const char* PleaseTellUs = "Please tell us";
    static constexpr const char* RateNow = "Rate now";
    static constexpr const char* Reward = "Reward";
    static constexpr const char* QuitTitle = "Quit title";
    static constexpr const char* ReallyQuit = "really quit";
    static constexpr const char* Quit = "Quit";
    static constexpr const char* Play = "Play";
    static constexpr const char* DontGo = "Don't go!";
    // Texts that the code fills in: {0} and {1} stand for numbers.
    static constexpr const char* LevelNumber = "level number"; // "Level {0}"
    // In place of the level's number on the daily board.
    static constexpr const char* DailyBoard = "daily board";
    static constexpr const char* MovesUsed = "moves used";            // "{0} of {1} moves used"
    static constexpr const char* ChapterOpensAt = "chapter opens at"; // "Opens at {0} stars: {1} more to go"
    static constexpr const char* ComingSoon = "coming soon";
    static constexpr const char* LevelOpensAfter = "level opens after"; // "Finish level {0} to open it"
    // Where neither the store app nor the store's web page opens for a rating.
    static constexpr const char* StoreUnavailable = "store unavailable";
    // Where the privacy policy's page does not open.
    static constexpr const char* PolicyUnavailable = "policy unavailable";
};

} // namespace Sources
