#pragma once
// One chapter of the game: its authored configuration, the player's stored record for it and its levels.
// Built once at start-up and kept for the whole run; the record it shares is the stored progress itself.

#include "game/Model/ChapterConfig.h"
#include "game/Model/GameSession.h"
#include "game/Model/Level.h"

#include <memory>
#include <vector>

namespace Sources {

namespace Scriptables {
class TileSet;
}

class Chapter {
public:
    static constexpr int MaxStars = 3;

    // Makes the record fit the configuration: missing or mis-sized level lists and impression counts are
    // created or resized, keeping every entry that still has a place; stars outside 0..3 and negative
    // counts are brought into range, each with a warning.
    Chapter(int index, Core::ChapterSession& session, const Core::ChapterConfig& config);
    Chapter(const Chapter&) = delete;
    Chapter& operator=(const Chapter&) = delete;
    ~Chapter();

    [[nodiscard]] Core::ChapterSession& Session() const noexcept { return _session; }
    [[nodiscard]] const Core::ChapterConfig& Config() const noexcept { return _config; }
    [[nodiscard]] const std::vector<std::unique_ptr<Level>>& Levels() const noexcept { return _levels; }
    [[nodiscard]] int Index() const noexcept { return _index; }

    [[nodiscard]] int TotalStars() const noexcept { return _totalStars; }
    void SetTotalStars(int value) noexcept { _totalStars = value; }
    // Every level has three stars.
    [[nodiscard]] bool IsCompleted() const noexcept;
    [[nodiscard]] bool IsPresented() const noexcept { return _session.isPresented; }
    void SetIsPresented(bool value) noexcept { _session.isPresented = value; }

    // The chapter's tile set, loaded now by the chapter's name; null (with an error line) when missing.
    [[nodiscard]] std::shared_ptr<Scriptables::TileSet> LoadTiles() const;
    // Counts one more deal of the picture onto a board of this chapter. Throws std::out_of_range for an
    // index outside the tile set's range.
    void AddImpression(int tile);
    // The first level without stars, if any.
    bool FindNextLevel(Level*& level) const;
    // The following chapter of Game::Chapters, or null after the last one.
    [[nodiscard]] Chapter* Next() const;

private:
    void OnEventStarCountChanged(int lastCount, int newCount);

    Core::ChapterSession& _session;
    const Core::ChapterConfig& _config;
    std::vector<std::unique_ptr<Level>> _levels;
    int _index;
    int _totalStars = 0;
};

} // namespace Sources
