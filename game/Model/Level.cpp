/*
 * Applies the rules of a level's stars, unlocking, succession and naming on top of records it only
 * refers to. A non-empty name marks an extra level, which skips the chapter's list in each of
 * these methods.
 */
#include "game/Model/Level.h"

#include "game/Model/Chapter.h"

namespace Sources {

Level::Level(Chapter& chapter, int index, Core::LevelSession& session, const Core::LevelConfig& config)
    : _session(session), _config(config), _index(index), _chapter(chapter) {}

Level::Level(Chapter& chapter, int index, Core::LevelSession& session, const Core::LevelConfig& config,
             std::string name, std::vector<int> deal)
    : _session(session), _config(config), _index(index), _chapter(chapter), _name(std::move(name)),
      _deal(std::move(deal)) {}

void Level::SetStars(int value) {
    int last = _session.stars;
    // Stored before the event is raised, so a listener that calls Stars() already sees the new
    // value.
    _session.stars = value;
    if (_eventStarCountChanged.HasHandlers()) {
        _eventStarCountChanged.Raise(last, value);
    }
}

bool Level::IsAvailable() const {
    if (IsExtra()) {
        return true;
    }
    // Index 0 is settled first, so the lookup never goes below the list. A level with stars stays
    // open even if the one before it has none.
    return _index == 0 || IsCompleted() ||
           _chapter.Levels()[static_cast<std::size_t>(_index) - 1]->IsCompleted();
}

Level* Level::Next() const {
    if (IsExtra()) {
        return nullptr;
    }
    auto& levels = _chapter.Levels();
    auto next = static_cast<std::size_t>(_index) + 1;
    return next < levels.size() ? levels[next].get() : nullptr;
}

std::string Level::ToString() const {
    if (IsExtra()) {
        return _name;
    }
    return "Level_" + std::to_string(_chapter.Index() + 1) + "_" + std::to_string(_index + 1);
}

} // namespace Sources
