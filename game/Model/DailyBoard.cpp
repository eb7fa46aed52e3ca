/*
 * Turns a calendar date into one repeatable board, keeps it as a playable level, and updates the
 * record of the streak and the day's best result. LevelFor counts the pictures of the chapters,
 * has Deal pick a chapter, a level and shuffled pairs with a generator seeded by the day number,
 * and keeps the Level built from them. The same date gives the same board only while the
 * configuration and the picture counts stay the same. AddGame and StreakOn compare day numbers, so
 * the end of a month or year needs no special case.
 */
#include "game/Model/DailyBoard.h"

#include "framework/core/Session.h"
#include "game/Model/Chapter.h"
#include "game/Model/Game.h"
#include "game/Model/GameConfig.h"
#include "game/Model/Level.h"
#include "game/Model/TileSet.h"
#include "platform/Device.h"
#include "platform/Statics.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Sources::Core {

namespace {

// A board at least this large is a daily board worth coming back for; smaller layouts serve only when a
// chapter has no larger one.
constexpr int DailyTiles = 12;

// SplitMix64: small, and its output is fixed by its definition, unlike the standard distributions'.
class DateRandom {
public:
    explicit DateRandom(int dayNumber)
        : _state(0x5A17B0A2D0000000ull ^ static_cast<std::uint64_t>(dayNumber)) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in 0 .. count - 1, without the bias of a plain remainder.
    int Below(int count) {
        const auto n = static_cast<std::uint64_t>(count);
        // The largest multiple of n that fits, so that below it every remainder is equally
        // frequent. For n = 10, UINT64_MAX % 10 is 5, and the six highest values are drawn again.
        // count must be at least 1, since it is the divisor.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x = Next();
        while (x >= limit) {
            x = Next();
        }
        return static_cast<int>(x % n);
    }

    // Walks from the end and swaps each place with one drawn from itself and those before it. A
    // list of none or one takes no draw; a longer one moves the generator on for whatever is drawn
    // next.
    template <class T> void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
        }
    }

private:
    std::uint64_t _state;
};

// Builds the date without checking it; Parse asks ok() of the result before it accepts a text.
std::chrono::year_month_day Civil(const CalendarDate& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year},
                                       std::chrono::month{static_cast<unsigned>(date.month)},
                                       std::chrono::day{static_cast<unsigned>(date.day)}};
}

// The day's board as it is played: its record of stars is a scratch one, stored nowhere.
struct DailyPlay {
    CalendarDate day;
    LevelSession session;
    // Keeps a reference to the session above, so it is declared after it and destroyed before it.
    // The struct stays on the heap so that the session's address holds when the owning pointer is
    // moved.
    std::unique_ptr<Level> level;
};

// Holds one day's board at a time; null until LevelFor has dealt one.
std::unique_ptr<DailyPlay>& Played() {
    static Platform::ProcessWide<std::unique_ptr<DailyPlay>> played;
    return played.Get();
}

// Reads a negative stored count as 0, so that a damaged record cannot carry on into the streak
// arithmetic.
int Stored(int value) noexcept {
    return value > 0 ? value : 0;
}

} // namespace

CalendarDate CalendarDate::Today() {
    const std::tm local = Platform::Device::LocalTime(Platform::Device::Now());
    // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    // The length is tested first, which keeps every fixed index below inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // from_chars would take a minus sign: without this test "-999-01-01" would pass as the year
    // -999.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t at, std::size_t length, int& out) {
        const char* first = text.data() + at;
        auto [end, error] = std::from_chars(first, first + length, out);
        return error == std::errc() && end == first + length;
    };
    CalendarDate date;
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day)) {
        return std::nullopt;
    }
    // Digits alone do not make a date: "2026-02-30" gets this far and is refused here.
    if (!Civil(date).ok()) {
        return std::nullopt;
    }
    return date;
}

CalendarDate CalendarDate::FromDayNumber(int days) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// The inverse of FromDayNumber: 1970-01-01 is 0, 1970-02-01 is 31, and earlier dates are negative.
int CalendarDate::DayNumber() const {
    return static_cast<int>(std::chrono::sys_days{Civil(*this)}.time_since_epoch().count());
}

// The zero padding matters: Parse accepts only this ten-character form, and HasBest compares dates
// as text.
std::string CalendarDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string DailyBoard::Name() const {
    return "Daily_" + date.ToString();
}

DailyBoard DailyBoard::Deal(CalendarDate date, const GameConfig& config, std::span<const int> pictureCounts) {
    DailyBoard board;
    board.date = date;
    // The levels that can be dealt from their chapter's pictures, by chapter.
    std::vector<std::vector<int>> playable(config.chapters.size());
    for (std::size_t c = 0; c < config.chapters.size() && c < pictureCounts.size(); ++c) {
        const ChapterConfig& chapter = config.chapters[c];
        if (HasFlag(chapter.available, AvailableContent::Presentation)) {
            continue;
        }
        std::vector<int> all;
        std::vector<int> large;
        for (std::size_t l = 0; l < chapter.levels.size(); ++l) {
            const int tiles = chapter.levels[l].TileCount();
            // Every picture is laid twice, so the layout must be even and its chapter must have
            // half as many pictures: 16 tiles need 8.
            if (tiles >= 2 && tiles % 2 == 0 && tiles / 2 <= pictureCounts[c] &&
                chapter.levels[l].StepsCount() > 0) {
                all.push_back(static_cast<int>(l));
                if (tiles >= DailyTiles) {
                    large.push_back(static_cast<int>(l));
                }
            }
        }
        playable[c] = large.empty() ? all : large;
    }
    std::vector<int> chapters;
    for (std::size_t c = 0; c < playable.size(); ++c) {
        if (!playable[c].empty()) {
            chapters.push_back(static_cast<int>(c));
        }
    }
    if (chapters.empty()) {
        return board;
    }
    // The order of the draws (chapter, level, picture set, placement) is part of the result.
    // Adding, removing or moving one changes the board of every date.
    DateRandom random(date.DayNumber());
    board.chapter = chapters[static_cast<std::size_t>(random.Below(static_cast<int>(chapters.size())))];
    const auto& levels = playable[static_cast<std::size_t>(board.chapter)];
    board.level = levels[static_cast<std::size_t>(random.Below(static_cast<int>(levels.size())))];

    const int tiles = config.chapters[static_cast<std::size_t>(board.chapter)]
                          .levels[static_cast<std::size_t>(board.level)]
                          .TileCount();
    // All the chapter's pictures are shuffled and the first tiles / 2 kept, so none is chosen
    // twice. With 20 pictures and 12 tiles, 6 remain, are doubled to 12 and shuffled again into
    // places.
    std::vector<int> set(static_cast<std::size_t>(pictureCounts[static_cast<std::size_t>(board.chapter)]));
    for (std::size_t i = 0; i < set.size(); ++i) {
        set[i] = static_cast<int>(i);
    }
    random.Shuffle(set);
    set.resize(static_cast<std::size_t>(tiles / 2));
    board.pictures = set;
    board.pictures.insert(board.pictures.end(), set.begin(), set.end());
    random.Shuffle(board.pictures);
    return board;
}

DailySession& Daily::Record() {
    return Tarvo::Session<DailySession>::Get();
}

// A lost game counts for the streak too; only the best result needs a victory. With lastDay
// 2026-12-24 and a streak of 4, a game on the 25th makes it 5, another that day leaves it at 5,
// and one on the 27th starts again at 1.
void Daily::AddGame(DailySession& session, CalendarDate day, bool won, int steps, float seconds) {
    const std::optional<CalendarDate> last = CalendarDate::Parse(session.lastDay);
    const int today = day.DayNumber();
    if (!last || last->DayNumber() < today - 1 || last->DayNumber() > today) {
        // The first day, a day missed, or a clock that went back: a new streak.
        session.streak = 1;
    } else if (last->DayNumber() == today - 1) {
        session.streak = Stored(session.streak) == INT_MAX ? INT_MAX : Stored(session.streak) + 1;
    } else {
        session.streak = std::max(Stored(session.streak), 1);
    }
    session.longestStreak = std::max(Stored(session.longestStreak), session.streak);
    session.lastDay = day.ToString();
    if (!won) {
        return;
    }
    // A best from another day, or one HasBest finds unusable, gives way to any victory. Otherwise
    // 20 steps in 50 seconds beats 20 in 60, but not 19 in 90.
    const bool better = !HasBest(session, day) || steps < session.bestSteps ||
                        (steps == session.bestSteps && seconds < session.bestSeconds);
    if (better) {
        session.bestDay = day.ToString();
        session.bestSteps = steps;
        session.bestSeconds = seconds;
    }
}

int Daily::StreakOn(const DailySession& session, CalendarDate day) {
    const std::optional<CalendarDate> last = CalendarDate::Parse(session.lastDay);
    if (!last) {
        return 0;
    }
    const int gap = day.DayNumber() - last->DayNumber();
    // A gap of 1 still counts, because the day's own board may yet be played. A lastDay after the
    // given day gives a negative gap, and so 0.
    return gap == 0 || gap == 1 ? std::max(Stored(session.streak), 1) : 0;
}

// Also refuses a stored best with no steps or with a time that is negative or not finite, so
// AddGame never compares against one.
bool Daily::HasBest(const DailySession& session, CalendarDate day) {
    return session.bestDay == day.ToString() && session.bestSteps > 0 && std::isfinite(session.bestSeconds) &&
           session.bestSeconds >= 0;
}

Level* Daily::LevelFor(CalendarDate day) {
    std::unique_ptr<DailyPlay>& played = Played();
    // Repeated calls for one day return the same Level, with its stars and attempts. The pointer
    // holds until a call for another day replaces the board.
    if (played && played->day == day) {
        return played->level.get();
    }
    const auto& chapters = Game::Chapters();
    std::vector<int> pictureCounts;
    for (const auto& chapter : chapters) {
        std::shared_ptr<Scriptables::TileSet> tiles;
        if (!HasFlag(chapter->Config().available, AvailableContent::Presentation) &&
            !chapter->Levels().empty()) {
            tiles = chapter->LoadTiles();
        }
        // Every chapter adds an entry, even a skipped one, because Deal matches counts to chapters
        // by index. A count of 0 rules out all its levels, as the smallest layout needs one
        // picture.
        pictureCounts.push_back(tiles ? tiles->Count() : 0);
    }
    DailyBoard board = DailyBoard::Deal(day, Game::Config(), pictureCounts);
    // Nothing is kept on this path: an earlier day's board stays in place, and the next call tries
    // the deal again.
    if (!board.IsValid() || static_cast<std::size_t>(board.chapter) >= chapters.size()) {
        return nullptr;
    }
    auto play = std::make_unique<DailyPlay>();
    play->day = day;
    Chapter& chapter = *chapters[static_cast<std::size_t>(board.chapter)];
    const LevelConfig& config = chapter.Config().levels[static_cast<std::size_t>(board.level)];
    play->level = std::make_unique<Level>(chapter, board.level, play->session, config, board.Name(),
                                          std::move(board.pictures));
    played = std::move(play);
    return played->level.get();
}

} // namespace Sources::Core
