/*
 * Joins a chapter's configuration with the player's stored record and keeps a running star total
 * over its levels. The constructor first makes the record fit the configuration, then builds the
 * levels and listens to their star changes. From then on each change reaches
 * OnEventStarCountChanged, which adjusts the total that IsCompleted reads. Impressions are written
 * straight into the shared record, and Next looks the following chapter up in Game.
 */
#include "game/Model/Chapter.h"

#include "framework/core/Logger.h"
#include "game/Model/Game.h"
#include "game/Model/TileSet.h"
#include "platform/Assets.h"

#include <algorithm>
#include <climits>

#include <stdexcept>
#include <string>

namespace Sources {

namespace {

// A stored value outside its meaning (a save edited by hand or damaged) is brought into range, so that no
// total overflows and no negative count locks a chapter.
void FitStored(int& value, int low, int high, const std::string& what) {
    const int fitted = std::clamp(value, low, high);
    if (fitted != value) {
        // With INT_MAX as the upper limit no int can be too high, so a value that needed fitting
        // was below zero.
        const std::string range =
            high == INT_MAX ? "negative" : "outside " + std::to_string(low) + ".." + std::to_string(high);
        Tarvo::Logger<Chapter>::Warning(what + " (" + std::to_string(value) + ") are " + range + "; using " +
                                        std::to_string(fitted));
        value = fitted;
    }
}

} // namespace

Chapter::Chapter(int index, Core::ChapterSession& session, const Core::ChapterConfig& config)
    : _session(session), _config(config), _index(index) {
    std::size_t count = config.levels.size();
    // Done before the loop so that every configured level has an entry: with 10 levels, a record
    // of 8 gains two default entries and one of 12 loses its last two.
    if (session.levels.size() != count) {
        session.levels.resize(count);
    }
    _levels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto level = std::make_unique<Level>(*this, static_cast<int>(i), session.levels[i], config.levels[i]);
        // The stored stars are fitted before the level's stars are added to the total, so a stored
        // 5 is corrected to 3 first.
        FitStored(session.levels[i].stars, 0, MaxStars, level->ToString() + ": the stored stars");
        FitStored(session.levels[i].attempts, 0, INT_MAX, level->ToString() + ": the stored attempts");
        _totalStars += level->Stars();
        // The handler holds this chapter's address, so the chapter must stay where it was built;
        // copying is deleted.
        level->EventStarCountChanged().Add(
            Level::EventStarCountChangedHandler::Bind<&Chapter::OnEventStarCountChanged>(this));
        _levels.push_back(std::move(level));
    }
    if (session.tileImpressions.size() != Scriptables::TileSet::MAX_TILE_COUNT) {
        session.tileImpressions.resize(Scriptables::TileSet::MAX_TILE_COUNT, 0);
    }
    for (std::size_t i = 0; i < session.tileImpressions.size(); ++i) {
        FitStored(session.tileImpressions[i], 0, INT_MAX,
                  config.name + ": the stored impressions of picture " + std::to_string(i));
    }
}

Chapter::~Chapter() = default;

bool Chapter::IsCompleted() const noexcept {
    // Ten levels need 30 stars. A chapter without levels counts as completed, since 0 >= 0.
    return _totalStars >= MaxStars * static_cast<int>(_levels.size());
}

std::shared_ptr<Scriptables::TileSet> Chapter::LoadTiles() const {
    return Platform::Assets::Load<Scriptables::TileSet>(_config.name);
}

void Chapter::AddImpression(int tile) {
    if (tile < 0 || static_cast<std::size_t>(tile) >= _session.tileImpressions.size()) {
        throw std::out_of_range("Chapter '" + _config.name + "': no impression slot " + std::to_string(tile));
    }
    // A count stored near the limit stays there rather than wrapping around.
    int& count = _session.tileImpressions[static_cast<std::size_t>(tile)];
    if (count < INT_MAX) {
        ++count;
    }
}

bool Chapter::FindNextLevel(Level*& level) const {
    // Goes in level order, so a skipped level is found before later ones even when those have
    // stars.
    for (const auto& candidate : _levels) {
        if (candidate->Stars() == 0) {
            level = candidate.get();
            return true;
        }
    }
    level = nullptr;
    return false;
}

Chapter* Chapter::Next() const {
    const auto& chapters = Core::Game::Chapters();
    auto next = static_cast<std::size_t>(_index) + 1;
    return next < chapters.size() ? chapters[next].get() : nullptr;
}

void Chapter::OnEventStarCountChanged(int lastCount, int newCount) {
    // Adds the difference: a level going from 1 star to 3 raises the total by 2, and a drop lowers
    // it.
    _totalStars += newCount - lastCount;
}

} // namespace Sources
