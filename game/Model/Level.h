#pragma once
// One level of a chapter: its authored configuration joined with the player's stored record for it. An extra
// level (the daily board) lies outside its chapter's list: it has a name of its own, a board dealt
// beforehand, no next level, and its record is its own, so that its stars change no progress.

#include "game/Model/GameSession.h"
#include "game/Model/LevelConfig.h"
#include "platform/Event.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Sources {

class Chapter;

class Level {
public:
    using EventStarCountChangedHandler = Platform::Delegate<void(int lastCount, int newCount)>;

    // The session record and the configuration outlive the level: both live for the whole run.
    Level(Chapter& chapter, int index, Core::LevelSession& session, const Core::LevelConfig& config);
    // An extra level with the layout and steps of the chapter's level at index; deal gives the picture of
    // each position of the layout.
    Level(Chapter& chapter, int index, Core::LevelSession& session, const Core::LevelConfig& config,
          std::string name, std::vector<int> deal);
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    [[nodiscard]] int Index() const noexcept { return _index; }
    [[nodiscard]] int Order() const noexcept { return _index + 1; }
    [[nodiscard]] Chapter& GetChapter() const noexcept { return _chapter; }
    [[nodiscard]] int StepsCount() const noexcept { return _config.StepsCount(); }
    [[nodiscard]] int TileCount() const noexcept { return _config.TileCount(); }
    [[nodiscard]] const std::shared_ptr<Core::PresetConfig>& Preset() const noexcept {
        return _config.Preset();
    }
    [[nodiscard]] bool IsCompleted() const noexcept { return _session.stars > 0; }
    // Playable from the chapter screen: the first level, a level with stars, or the one after such a level.
    [[nodiscard]] bool IsAvailable() const;

    [[nodiscard]] int Stars() const noexcept { return _session.stars; }
    // Stores the value even when it is the same, and tells the listeners either way.
    void SetStars(int value);
    [[nodiscard]] int Attempts() const noexcept { return _session.attempts; }
    void SetAttempts(int value) noexcept { _session.attempts = value; }

    // The following level of the chapter, or null after the last one and for an extra level.
    [[nodiscard]] Level* Next() const;
    // The level's name in analytics: "Level_<chapter order>_<level order>", or an extra level's own.
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] bool IsExtra() const noexcept { return !_name.empty(); }
    // An extra level's board, dealt beforehand; empty for the chapter's own levels.
    [[nodiscard]] std::span<const int> Deal() const noexcept { return _deal; }

    [[nodiscard]] Platform::Event<int, int>& EventStarCountChanged() noexcept {
        return _eventStarCountChanged;
    }

private:
    Core::LevelSession& _session;
    const Core::LevelConfig& _config;
    Platform::Event<int, int> _eventStarCountChanged;
    int _index;
    Chapter& _chapter;
    std::string _name;
    std::vector<int> _deal;
};

} // namespace Sources
