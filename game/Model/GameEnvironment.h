#pragma once
// The player's current selection: the chapter, its tile set (empty while it loads) and the level.

#include <memory>

namespace Sources {
class Chapter;
class Level;
namespace Scriptables {
class TileSet;
}
} // namespace Sources

namespace Sources::Core {

struct GameEnvironment {
    std::shared_ptr<Scriptables::TileSet> Tiles;
    Sources::Chapter* Chapter = nullptr;
    Sources::Level* Level = nullptr;
};

} // namespace Sources::Core
