#pragma once
// The board of one level: chooses the pictures, deals each twice onto the layout, plays the appearance
// wave (a fade alone with reduced motion), fits the layout into the area it is given, and reports every
// completed pair of turned tiles. Its tiles wear the high-contrast back and frame while that option is on.

#include "game/Board/Tile.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include "framework/core/Pool.h"

#include <memory>
#include <span>
#include <vector>

namespace Sources::Scriptables {
class TileSet;
}
namespace Sources::Core {
class PresetConfig;
}

namespace Sources::Behaviours {

class Desk {
public:
    struct TileInfo {
        int Id = 0;
        std::shared_ptr<Platform::Sprite> Sprite;
        int Impressions = 0;
    };

    static constexpr int InitialTiles = 28;
    // Seconds of delay per board unit of distance from the centre, for the appearance and hiding waves.
    static constexpr float WaveDelay = 0.035f;

    // The template's tile is cloned for the pool; it may be inactive.
    explicit Desk(Tile& tileTemplate);
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;
    ~Desk();

    // Lays out a new board for Game::Data's chapter and level in the world rectangle: face up for a
    // preview, otherwise face down.
    void Spawn(const Scriptables::TileSet& tileSet, const Core::PresetConfig& preset,
               const Platform::Rect& rect, bool preview);
    // A board dealt beforehand: the tile set's picture of each position of the layout, in order. Nothing is
    // chosen and no impression counted.
    void Spawn(const Scriptables::TileSet& tileSet, const Core::PresetConfig& preset,
               const Platform::Rect& rect, bool preview, std::span<const int> pictures);
    // The pictures a level deals, in deal order (before doubling): exposed for the choice's rules.
    [[nodiscard]] static std::vector<TileInfo> ChooseTiles(const Scriptables::TileSet& tileSet,
                                                           int levelIndex,
                                                           const std::vector<int>& impressions,
                                                           int pairCount);
    // The same into a list that is reused.
    static void ChooseTiles(const Scriptables::TileSet& tileSet, int levelIndex,
                            const std::vector<int>& impressions, int pairCount, std::vector<TileInfo>& infos);
    // Makes the pool hold at least this many tiles, so that dealing a board of that size makes none.
    void Reserve(int tiles);

    // Lays the dealt board out again for a changed screen: the tiles keep their pictures and states and move
    // to their places in the preset's layout for the screen's shape, fitted into the new rectangle.
    void Refit(const Core::PresetConfig& preset, const Platform::Rect& rect);

    // Face down as a wave from the centre.
    void HideTiles();
    // Face up at once, animated.
    void ShowTiles();
    // Fades every tile out.
    void DropTiles();
    // Forgets the waiting tile and returns every tile to the pool.
    void Reset();
    // Returns every tile to the pool.
    void Clear();
    // Returns every tile, destroys the board's object and stops listening to the tiles. Also run by the
    // destructor; a second call does nothing.
    void Dispose();

    [[nodiscard]] Platform::Event<Tile&, Tile&>& EventSuccess() noexcept { return _eventSuccess; }
    [[nodiscard]] Platform::Event<Tile&, Tile&>& EventFailed() noexcept { return _eventFailed; }

    [[nodiscard]] Platform::Transform* DeskTransform() const { return _deskTransform.Get(); }
    [[nodiscard]] Tarvo::Pool<Tile*>& Tiles() noexcept { return *_tiles; }
    [[nodiscard]] Tile* OpenedTile() const { return _openedTile.Get(); }

private:
    void TileOnEventSwapped(Tile& tile);
    void OptionsOnEventChanged();
    void Place(Tile& tile, Platform::Vector2 position, std::shared_ptr<Platform::Sprite> picture,
               bool preview);
    void Appear(Tile& tile, float distance);
    void Fit(const Platform::Rect& rect, float maxX, float maxY);

    Platform::Event<Tile&, Tile&> _eventSuccess{Platform::NothingHandler<Tile&, Tile&>()};
    Platform::Event<Tile&, Tile&> _eventFailed{Platform::NothingHandler<Tile&, Tile&>()};
    std::unique_ptr<Tarvo::Pool<Tile*>> _tiles;
    Platform::Ref<Platform::Transform> _deskTransform;
    Platform::Ref<Tile> _openedTile;
    // The deal of the current board, kept for the next one.
    std::vector<TileInfo> _deal;
    // The board's tiles by their place in the preset.
    std::vector<Platform::Ref<Tile>> _places;
    bool _disposed = false;
};

} // namespace Sources::Behaviours
