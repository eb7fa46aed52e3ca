#pragma once
// The daily board: one extra level a day, dealt from the local date alone, so that every player gets the
// same board on the same date wherever they are. It takes the layout and the steps of one of the authored
// levels and its pictures from that level's chapter, chosen and placed by a generator seeded with the date
// (its own, so that the deal is the same on every device and with every compiler). It earns no stars and
// changes no progress; its own stored record ("DailySession") keeps the day's best result and the streak of
// days on which it was played.

#include "platform/Fields.h"

#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Sources {
class Level;
}

namespace Sources::Core {

class GameConfig;

// A day of the calendar.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // The device's local date now.
    [[nodiscard]] static CalendarDate Today();
    // "2026-12-25"; nothing for any other text or a date that does not exist.
    [[nodiscard]] static std::optional<CalendarDate> Parse(std::string_view text);
    [[nodiscard]] static CalendarDate FromDayNumber(int days);
    // Days since 1970-01-01.
    [[nodiscard]] int DayNumber() const;
    [[nodiscard]] std::string ToString() const;

    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

struct DailySession {
    // The latest day whose board was played to its end, as "2026-12-25"; empty before the first.
    std::string lastDay;
    // Days in a row up to lastDay.
    int streak = 0;
    int longestStreak = 0;
    // The best victory on the board of bestDay: the fewest steps, of equal steps the shortest time.
    std::string bestDay;
    int bestSteps = 0;
    float bestSeconds = 0;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "lastDay", lastDay);
        Platform::Field(v, "streak", streak);
        Platform::Field(v, "longestStreak", longestStreak);
        Platform::Field(v, "bestDay", bestDay);
        Platform::Field(v, "bestSteps", bestSteps);
        Platform::Field(v, "bestSeconds", bestSeconds);
    }
};

struct DailyBoard {
    CalendarDate date;
    // The chapter whose pictures it shows and the level whose layout and steps it takes; -1 when the
    // configuration has no level that can be dealt.
    int chapter = -1;
    int level = -1;
    // The picture (the index in the chapter's tile set) of each position of the layout, in order.
    std::vector<int> pictures;

    [[nodiscard]] bool IsValid() const noexcept { return chapter >= 0 && level >= 0; }
    // Its name in analytics: "Daily_2026-12-25".
    [[nodiscard]] std::string Name() const;

    // The board of the date. pictureCounts gives the number of pictures of each chapter's tile set.
    [[nodiscard]] static DailyBoard Deal(CalendarDate date, const GameConfig& config,
                                         std::span<const int> pictureCounts);
};

class Daily {
public:
    [[nodiscard]] static DailySession& Record();

    // The board of the day was played to its end.
    static void AddGame(DailySession& session, CalendarDate day, bool won, int steps, float seconds);
    // The streak as it stands on the day: 0 once a day was missed.
    [[nodiscard]] static int StreakOn(const DailySession& session, CalendarDate day);
    // The day's best victory, when there is one.
    [[nodiscard]] static bool HasBest(const DailySession& session, CalendarDate day);

    // The board of the day as an extra level of its chapter (Level::IsExtra), dealt on the first call of
    // each day from the chapters of Game and their tile sets; null when nothing can be dealt.
    [[nodiscard]] static Level* LevelFor(CalendarDate day);
};

} // namespace Sources::Core
