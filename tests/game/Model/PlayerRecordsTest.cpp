// The player's own records beside the progress: the options, the statistics and the daily board, each in a
// stored record of its own; the daily board's deal from the local date.

#include "framework/core/Session.h"
#include "game/Model/DailyBoard.h"
#include "game/Model/Game.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/PlayerStatistics.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "tests/game/GameFixture.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

using namespace Sources::Core;

namespace {

// Exercises the options, the statistics and the daily board through their public functions and
// through the text they leave in the preferences. The helpers go both ways: one saves a session
// record and returns its raw JSON, the other plants JSON for the record to be loaded from, which
// the tests do before they first touch that record. Daily boards are dealt from a date, the real
// configuration and a picture count per chapter, so two deals can be compared field by field.
// Where today's date matters, a test replaces the device clock and sets the process's time zone
// for the length of one case.
class PlayerRecords : public GameTests::GameFixture {
protected:
    // The record is fetched before it is saved, so a test that has not touched it yet still gets a
    // stored text, with the default values.
    template <class T> std::string Stored() {
        (void)Tarvo::Session<T>::Get();
        Tarvo::Session<T>::Save();
        return Platform::Preferences::GetString("general_" + std::string(Platform::SimpleTypeName<T>()));
    }
    template <class T> void Store(const std::string& text) {
        Platform::Preferences::SetString("general_" + std::string(Platform::SimpleTypeName<T>()), text);
    }

    // One entry per configured chapter, in the same order, because a chapter's index selects its
    // count. A chapter without levels gets 0, as it has no board to deal.
    static std::vector<int> PictureCounts() {
        std::vector<int> counts;
        for (const ChapterConfig& chapter : Game::Config().chapters) {
            counts.push_back(chapter.levels.empty() ? 0 : 15);
        }
        return counts;
    }
    static DailyBoard Board(int year, int month, int day) {
        return DailyBoard::Deal({year, month, day}, Game::Config(), PictureCounts());
    }
};

// Sets the process's time zone for the test's duration.
class TimeZone {
public:
    // The former value is copied before it is overwritten, since setenv may invalidate the pointer
    // that getenv returned. The C library takes up the new zone at tzset.
    explicit TimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            _previous = previous;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // Runs at the end of each pass of a test's loop, so one case's zone does not reach the next.
    ~TimeZone() {
        if (_previous.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", _previous.c_str(), 1);
        }
        tzset();
    }

private:
    std::string _previous;
};

} // namespace

TEST_F(PlayerRecords, OptionsAreARecordOfTheirOwnToldAtEachChangeAndReadSafely) {
    EXPECT_EQ(Stored<PlayerOptions>(), R"({"wrongPairTime":1,"reducedMotion":false,"highContrast":false})");
    int changes = 0;
    Options::EventChanged().Add(Platform::Event<>::Handler(&changes, [&changes] { ++changes; }));
    Options::SetWrongPairTime(PairTime::Long);
    Options::SetReducedMotion(true);
    Options::SetHighContrast(true);
    // One notification for each of the three setters above.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Stored<PlayerOptions>(), R"({"wrongPairTime":2,"reducedMotion":true,"highContrast":true})");
    // The options must not find their way into the progress record.
    EXPECT_FALSE(Platform::Preferences::GetString("general_GameSession").find("reducedMotion") !=
                 std::string::npos);

    struct Case {
        int stored;
        float seconds;
    };
    for (const Case c : {Case{0, 0.35f}, Case{1, 0.7f}, Case{2, 1.5f}, Case{3, 0.7f}, Case{-1, 0.7f}}) {
        // Written into the record directly, past the setter, to stand for a stored number that
        // names no choice: 3 and -1 both fall back to the 0.7 seconds of choice 1.
        Options::Record().wrongPairTime = static_cast<PairTime>(c.stored);
        EXPECT_FLOAT_EQ(Options::WrongPairSeconds(), c.seconds) << "stored " << c.stored;
    }
}

TEST_F(PlayerRecords, OptionsStoredBeforeLoadAndUnknownMembersAreIgnored) {
    // The unknown member "later" is skipped, and the two options the text leaves out keep their
    // defaults.
    Store<PlayerOptions>(R"({"reducedMotion":true,"later":3})");
    EXPECT_TRUE(Options::ReducedMotion());
    EXPECT_FALSE(Options::HighContrast());
    EXPECT_EQ(Options::WrongPairTime(), PairTime::Normal);
}

TEST_F(PlayerRecords, StatisticsAfterARunOfWonAndLostLevels) {
    PlayerStatistics statistics;
    struct Game {
        const char* level;
        bool won;
        int steps;
        float seconds;
    };
    // The results run won, won, lost, won, won, won, lost, won: the longest streak is the three in
    // the middle and the current one is the last game. The seconds add up to 415.
    const std::vector<Game> run{
        {"Level_1_1", true, 14, 30},  {"Level_1_2", true, 20, 50},        {"Level_1_3", false, 24, 70},
        {"Level_1_3", true, 22, 65},  {"Level_1_1", true, 12, 40},        {"Level_1_2", true, 24, 35},
        {"Level_1_4", false, 30, 80}, {"Daily_2026-12-25", true, 18, 45},
    };
    for (const Game& game : run) {
        // A daily game is passed without a level name: it counts in the totals and the streak but
        // adds no entry to the list of best results.
        const std::string_view level = std::string_view(game.level).starts_with("Daily") ? "" : game.level;
        Statistics::AddGame(statistics, {level, game.won, game.steps, game.seconds});
    }
    // Adds playing time without a game: 415 + 12.5 gives the 427.5 expected below, while the game
    // counts stay as they are.
    Statistics::AddSeconds(statistics, 12.5);
    EXPECT_EQ(statistics.gamesPlayed, 8);
    EXPECT_EQ(statistics.gamesWon, 6);
    EXPECT_EQ(statistics.gamesLost, 2);
    EXPECT_EQ(statistics.currentStreak, 1);
    EXPECT_EQ(statistics.longestStreak, 3);
    EXPECT_DOUBLE_EQ(statistics.secondsPlayed, 427.5);

    struct Best {
        const char* level;
        int steps;
        float seconds;
    };
    // Fewer steps win; a game of more steps does not replace a best, however quick.
    for (const Best& best :
         {Best{"Level_1_1", 12, 40}, Best{"Level_1_2", 20, 50}, Best{"Level_1_3", 22, 65}}) {
        // Level_1_1 goes from 14 steps in 30 seconds to 12 in 40, slower but with fewer steps.
        // Level_1_2 keeps 20 steps in 50 seconds although a later game took 24 steps in 35.
        const LevelRecord* record = Statistics::Find(statistics, best.level);
        ASSERT_NE(record, nullptr) << best.level;
        EXPECT_EQ(record->bestSteps, best.steps) << best.level;
        EXPECT_FLOAT_EQ(record->bestSeconds, best.seconds) << best.level;
    }
    EXPECT_EQ(Statistics::Find(statistics, "Level_1_4"), nullptr) << "a lost level has no best";
    EXPECT_EQ(statistics.levels.size(), 3u) << "the daily board keeps its best in its own record";
}

TEST_F(PlayerRecords, StatisticsStoredOutOfRangeStartAgainAndNeverOverflow) {
    Store<PlayerStatistics>(
        R"({"gamesPlayed":-5,"gamesWon":2147483647,"gamesLost":3,"currentStreak":-2,)"
        R"("longestStreak":-9,"secondsPlayed":-1,"levels":[{"level":"Level_1_1","bestSteps":0}]})");
    PlayerStatistics& statistics = Statistics::Record();
    // One won game shows both repairs: negative counts restart from 0 and become 1, and the
    // seconds go from -1 to 20, while the wins already at the largest int stay there instead of
    // wrapping round. The valid count of losses is kept.
    Statistics::AddGame(statistics, {"Level_1_1", true, 30, 20});
    EXPECT_EQ(statistics.gamesPlayed, 1);
    EXPECT_EQ(statistics.gamesWon, INT_MAX);
    EXPECT_EQ(statistics.currentStreak, 1);
    EXPECT_EQ(statistics.longestStreak, 1);
    EXPECT_DOUBLE_EQ(statistics.secondsPlayed, 20);
    EXPECT_EQ(Statistics::Find(statistics, "Level_1_1")->bestSteps, 30) << "a stored best of 0 is no result";
    EXPECT_EQ(Stored<PlayerStatistics>().rfind(R"({"gamesPlayed":1,"gamesWon":2147483647,"gamesLost":3,)", 0),
              0u);
}

TEST_F(PlayerRecords, TheDailyBoardIsTheSameForTheSameDateAndAnotherOnTheNextWhateverTheRandomGenerator) {
    const DailyBoard today = Board(2026, 12, 25);
    ASSERT_TRUE(today.IsValid());
    // Reseeding the shared generator between two deals of one date proves that the deal does not
    // draw from it.
    Platform::Random::Seed(99);
    const DailyBoard again = Board(2026, 12, 25);
    EXPECT_EQ(again.chapter, today.chapter);
    EXPECT_EQ(again.level, today.level);
    EXPECT_EQ(again.pictures, today.pictures);
    EXPECT_EQ(today.Name(), "Daily_2026-12-25");

    const DailyBoard tomorrow = Board(2026, 12, 26);
    // Two days may share a chapter or a level; it is enough that one of the three parts differs.
    EXPECT_TRUE(tomorrow.chapter != today.chapter || tomorrow.level != today.level ||
                tomorrow.pictures != today.pictures);

    // A year of boards: each a whole deal of its layout, every picture twice, and no two days alike.
    std::set<std::tuple<int, int, std::vector<int>>> seen;
    std::set<int> chapters;
    for (int day = 0; day < 365; ++day) {
        // Adding to the day number lets the calendar carry over month ends; offsets 0 to 364 cover
        // 2027 from its first day to its last.
        const DailyBoard board =
            DailyBoard::Deal(CalendarDate::FromDayNumber(CalendarDate{2027, 1, 1}.DayNumber() + day),
                             Game::Config(), PictureCounts());
        ASSERT_TRUE(board.IsValid());
        const auto& level = Game::Config()
                                .chapters[static_cast<std::size_t>(board.chapter)]
                                .levels[static_cast<std::size_t>(board.level)];
        ASSERT_EQ(static_cast<int>(board.pictures.size()), level.TileCount());
        EXPECT_GE(level.TileCount(), 12);
        // Counts the tiles of each picture dealt, so a board of 12 tiles must show six pictures
        // twice each. Pictures left out of the deal have no entry and are not checked.
        std::map<int, int> twice;
        for (int picture : board.pictures) {
            ASSERT_GE(picture, 0);
            ASSERT_LT(picture, 15);
            ++twice[picture];
        }
        for (const auto& [picture, count] : twice) {
            EXPECT_EQ(count, 2) << picture;
        }
        seen.insert({board.chapter, board.level, board.pictures});
        chapters.insert(board.chapter);
    }
    // The set drops equal boards, so a full count means that no two days matched.
    EXPECT_EQ(seen.size(), 365u);
    EXPECT_GT(chapters.size(), 1u);
}

TEST_F(PlayerRecords, TodayIsTheLocalDateOfEachTimeZone) {
    // 2026-12-25 10:30 universal time.
    Platform::Device::SetClock(
        [] { return std::chrono::system_clock::time_point{std::chrono::seconds{1798194600}}; });
    struct Case {
        const char* zone;
        CalendarDate date;
    };
    for (const Case& c :
         {Case{"UTC0", {2026, 12, 25}}, Case{"LINT-14", {2026, 12, 26}}, Case{"SST11", {2026, 12, 24}}}) {
        // In this notation the sign is reversed: LINT-14 is 14 hours ahead, which makes 10:30 into
        // 00:30 on the 26th, and SST11 is 11 hours behind, which gives 23:30 on the 24th.
        TimeZone zone(c.zone);
        EXPECT_EQ(CalendarDate::Today(), c.date) << c.zone;
    }
}

TEST_F(PlayerRecords, TheSameLocalDateDealsTheSameBoardInEveryTimeZone) {
    // Christmas Day at different moments: early at the date line, midday in London, late in Samoa.
    struct Case {
        const char* zone;
        long long universalSeconds;
    };
    // The reference is dealt from the plain date, with no clock or zone involved.
    const DailyBoard christmas = Board(2026, 12, 25);
    for (const Case& c :
         {Case{"LINT-14", 1798194600 - 86400}, Case{"UTC0", 1798194600}, Case{"SST11", 1798194600 + 86400}}) {
        TimeZone zone(c.zone);
        // The seconds are copied into the clock function, which stays installed after this pass of
        // the loop has ended. A day earlier in LINT-14 is 00:30 on the 25th and a day later in
        // SST11 is 23:30 on the 25th.
        Platform::Device::SetClock([seconds = c.universalSeconds] {
            return std::chrono::system_clock::time_point{std::chrono::seconds{seconds}};
        });
        const CalendarDate today = CalendarDate::Today();
        EXPECT_EQ(today, (CalendarDate{2026, 12, 25})) << c.zone;
        const DailyBoard board = DailyBoard::Deal(today, Game::Config(), PictureCounts());
        EXPECT_EQ(board.chapter, christmas.chapter) << c.zone;
        EXPECT_EQ(board.level, christmas.level) << c.zone;
        EXPECT_EQ(board.pictures, christmas.pictures) << c.zone;
    }
}

TEST_F(PlayerRecords, DatesReadBackOnlyWhenTheyAreDates) {
    EXPECT_EQ(CalendarDate::Parse("2028-02-29"), (CalendarDate{2028, 2, 29}));
    for (const char* text :
         {"", "2027-02-29", "2026-13-01", "2026-12-1", "-026-12-01", "2026/12/01", "2026-12-01x"}) {
        // The form is strict, four, two and two digits joined by hyphens with nothing after them,
        // and the day must exist: 29 February is refused in 2027 but accepted above in the leap
        // year 2028.
        EXPECT_FALSE(CalendarDate::Parse(text).has_value()) << text;
    }
    EXPECT_EQ(CalendarDate::FromDayNumber(CalendarDate{2026, 12, 31}.DayNumber() + 1),
              (CalendarDate{2027, 1, 1}));
}

TEST_F(PlayerRecords, TheDailyStreakCountsDaysInARowAndTheBestIsTheDays) {
    DailySession session;
    struct Case {
        CalendarDate day;
        bool won;
        int steps;
        float seconds;
        int streak;
        int bestSteps;
    };
    // A lost game on 30 December already starts the streak, as playing is what counts. On the
    // 31st, 26 steps leave the best at 24 and 22 replace it, with the streak still 2 after three
    // games. On 1 January 28 becomes the best, because each day starts afresh; skipping the 2nd
    // puts the streak back to 1.
    const std::vector<Case> cases{
        {{2026, 12, 30}, false, 30, 60, 1, 0}, {{2026, 12, 31}, true, 24, 50, 2, 24},
        {{2026, 12, 31}, true, 26, 40, 2, 24}, {{2026, 12, 31}, true, 22, 70, 2, 22},
        {{2027, 1, 1}, true, 28, 50, 3, 28},   {{2027, 1, 3}, true, 20, 30, 1, 20},
    };
    for (const Case& c : cases) {
        Daily::AddGame(session, c.day, c.won, c.steps, c.seconds);
        EXPECT_EQ(session.streak, c.streak) << c.day.ToString();
        // The best is read only if it belongs to the day asked about; a day with no win yet counts
        // as 0 here.
        EXPECT_EQ(Daily::HasBest(session, c.day) ? session.bestSteps : 0, c.bestSteps) << c.day.ToString();
    }
    EXPECT_EQ(session.longestStreak, 3);
    EXPECT_EQ(Daily::StreakOn(session, {2027, 1, 3}), 1);
    EXPECT_EQ(Daily::StreakOn(session, {2027, 1, 4}), 1) << "the streak waits a day";
    // The last game was on the 3rd: the streak still stands on the 4th, when it can be continued,
    // and is gone on the 5th.
    EXPECT_EQ(Daily::StreakOn(session, {2027, 1, 5}), 0);
    EXPECT_FALSE(Daily::HasBest(session, {2027, 1, 4}));

    // A clock put back starts a new streak rather than counting a day twice.
    Daily::AddGame(session, {2027, 1, 2}, false, 20, 30);
    // The 2nd lies before the last day played, the 3rd, so it does not continue the streak; the
    // longest one is untouched.
    EXPECT_EQ(session.streak, 1);
    EXPECT_EQ(session.longestStreak, 3);
}
