#include "game/Model/Chapter.h"

#include "game/Model/Game.h"
#include "game/Model/TileSet.h"
#include "platform/Assets.h"

#include <stdexcept>
#include <string>

namespace Sources {

Chapter::Chapter(int index, Core::ChapterSession& session, const Core::ChapterConfig& config)
    : _session(session), _config(config), _index(index) {
    std::size_t count = config.levels.size();
    if (session.levels.size() != count) {
        session.levels.resize(count);
    }
    _levels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto level = std::make_unique<Level>(*this, static_cast<int>(i), session.levels[i], config.levels[i]);
        _totalStars += level->Stars();
        level->EventStarCountChanged().Add(
            Level::EventStarCountChangedHandler::Bind<&Chapter::OnEventStarCountChanged>(this));
        _levels.push_back(std::move(level));
    }
    if (session.tileImpressions.size() != Scriptables::TileSet::MAX_TILE_COUNT) {
        session.tileImpressions.resize(Scriptables::TileSet::MAX_TILE_COUNT, 0);
    }
}

Chapter::~Chapter() = default;

bool Chapter::IsCompleted() const noexcept {
    return _totalStars >= 3 * static_cast<int>(_levels.size());
}

std::shared_ptr<Scriptables::TileSet> Chapter::LoadTiles() const {
    return Platform::Assets::Load<Scriptables::TileSet>(_config.name);
}

void Chapter::AddImpression(int tile) {
    if (tile < 0 || static_cast<std::size_t>(tile) >= _session.tileImpressions.size()) {
        throw std::out_of_range("Chapter '" + _config.name + "': no impression slot " + std::to_string(tile));
    }
    _session.tileImpressions[static_cast<std::size_t>(tile)] += 1;
}

bool Chapter::FindNextLevel(Level*& level) const {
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
    _totalStars += newCount - lastCount;
}

} // namespace Sources
