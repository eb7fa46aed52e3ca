/*
 * Turns a preset's positions and a tile set into a board of pooled tiles, then turns finished tile
 * turns into pair results. A deal takes back all tiles, settles the pictures, places one tile per
 * position and, once the furthest position is known, fits the desk's transform to the rectangle.
 * The tiles are remembered in layout order, which lets a refit move the same ones by index. Turned
 * tiles come back through a static event; the first of a pair waits until the second arrives and
 * success or failure is raised.
 */
#include "game/Board/Desk.h"

#include "framework/core/ArrayExtensions.h"
#include "game/Model/Chapter.h"
#include "game/Model/Game.h"
#include "game/Model/PlayerOptions.h"
#include "game/Model/PresetConfig.h"
#include "game/Model/TileSet.h"
#include "platform/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Sources::Behaviours {

using Platform::Vector3;

Desk::Desk(Tile& tileTemplate) {
    Platform::SceneObject* root = Platform::SceneObject::Create("desk");
    _deskTransform = &root->GetTransform();
    _tiles = Tarvo::Pool<Tile*>::Build(&tileTemplate, &root->GetTransform());
    _tiles->Initialize(InitialTiles);
    Tile::EventSwapped().Add(Platform::Event<Tile&>::Handler::Bind<&Desk::TileOnEventSwapped>(this));
    Core::Options::EventChanged().Add(Platform::Event<>::Handler::Bind<&Desk::OptionsOnEventChanged>(this));
}

Desk::~Desk() {
    Dispose();
}

std::vector<Desk::TileInfo> Desk::ChooseTiles(const Scriptables::TileSet& tileSet, int levelIndex,
                                              const std::vector<int>& impressions, int pairCount) {
    std::vector<TileInfo> infos;
    ChooseTiles(tileSet, levelIndex, impressions, pairCount, infos);
    return infos;
}

// Gives each picture a sort key, shuffles, sorts by key and cuts the list to the pair count. With
// levelIndex 2, impressions {5, 0, 7, 1}, a set of five and three pairs, the keys are 5, 0, -1,
// INT_MAX and 0: picture 2 leads, 1 and 4 follow in random order, and 0 and 3 are cut.
void Desk::ChooseTiles(const Scriptables::TileSet& tileSet, int levelIndex,
                       const std::vector<int>& impressions, int pairCount, std::vector<TileInfo>& infos) {
    infos.clear();
    // Twice the set: the deal doubles the chosen pictures in the same list.
    infos.reserve(2 * static_cast<std::size_t>(tileSet.Count()));
    for (int i = 0; i < tileSet.Count(); ++i) {
        int count = 0;
        if (i == levelIndex + 1) {
            count = INT_MAX; // the next level's icon goes last
        } else if (i == levelIndex) {
            count = -1; // this level's icon goes first
        } else if (static_cast<std::size_t>(i) < impressions.size()) {
            count = impressions[static_cast<std::size_t>(i)];
        }
        infos.push_back(TileInfo{i, tileSet[i], count});
    }
    // The shuffle makes the order among equal counts random; the sort must keep it.
    Tarvo::ArrayExtensions::Shuffle(infos);
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (the set is a few dozen).
    for (std::size_t i = 1; i < infos.size(); ++i) {
        TileInfo moving = std::move(infos[i]);
        std::size_t j = i;
        for (; j > 0 && moving.Impressions < infos[j - 1].Impressions; --j) {
            infos[j] = std::move(infos[j - 1]);
        }
        infos[j] = std::move(moving);
    }
    // A set smaller than the pair count is left whole, so the list may be shorter than asked for;
    // a negative count empties it instead of becoming a huge size.
    if (pairCount < static_cast<int>(infos.size())) {
        infos.resize(static_cast<std::size_t>(std::max(pairCount, 0)));
    }
}

void Desk::Reserve(int tiles) {
    _places.reserve(static_cast<std::size_t>(std::max(tiles, 0)));
    if (tiles <= _tiles->SlotCount()) {
        return;
    }
    // Pulling that many makes the missing ones, and activating them runs their first activation now rather
    // than in the frame of a deal; giving them all back keeps them for the next boards. Called between
    // boards: every tile is back in the pool before and after.
    _tiles->ReleaseAll();
    for (int i = 0; i < tiles; ++i) {
        _tiles->Pull()->GetSceneObject().SetActive(true);
    }
    _tiles->ReleaseAll();
}

void Desk::Spawn(const Scriptables::TileSet& tileSet, const Core::PresetConfig& preset,
                 const Platform::Rect& rect, bool preview) {
    _tiles->ReleaseAll();

    Core::GameEnvironment& data = Core::Game::Data();
    int levelIndex = data.Level != nullptr ? data.Level->Index() : -1;
    static const std::vector<int> noImpressions;
    const std::vector<int>& impressions =
        data.Chapter != nullptr ? data.Chapter->Session().tileImpressions : noImpressions;
    std::vector<TileInfo>& deal = _deal;
    ChooseTiles(tileSet, levelIndex, impressions, preset.Count() / 2, deal);
    // Counted after the choice, which must see the counts from before this deal, and before the
    // doubling, so that a picture dealt as a pair counts once.
    if (data.Chapter != nullptr) {
        for (const TileInfo& info : deal) {
            data.Chapter->AddImpression(info.Id);
        }
    }
    // Taken before the loop because the loop lengthens the list; testing deal.size() there would
    // never end.
    std::size_t pairs = deal.size();
    for (std::size_t i = 0; i < pairs; ++i) {
        deal.push_back(deal[i]);
    }
    Tarvo::ArrayExtensions::Shuffle(deal);

    float maxX = 0;
    float maxY = 0;
    _places.clear();
    for (const Platform::Vector2& position : preset.Positions()) {
        maxX = std::max(maxX, position.x);
        maxY = std::max(maxY, position.y);
        Place(*_tiles->Pull(), position, Tarvo::ArrayExtensions::PickRandom(deal).Sprite, preview);
    }
    Fit(rect, maxX, maxY);
}

void Desk::Spawn(const Scriptables::TileSet& tileSet, const Core::PresetConfig& preset,
                 const Platform::Rect& rect, bool preview, std::span<const int> pictures) {
    _tiles->ReleaseAll();
    float maxX = 0;
    float maxY = 0;
    _places.clear();
    std::size_t index = 0;
    for (const Platform::Vector2& position : preset.Positions()) {
        maxX = std::max(maxX, position.x);
        maxY = std::max(maxY, position.y);
        const int picture = index < pictures.size() ? pictures[index] : -1;
        ++index;
        Place(*_tiles->Pull(), position,
              picture >= 0 && picture < tileSet.Count() ? tileSet[picture] : nullptr, preview);
    }
    Fit(rect, maxX, maxY);
}

void Desk::Place(Tile& tile, Platform::Vector2 position, std::shared_ptr<Platform::Sprite> picture,
                 bool preview) {
    _places.emplace_back(&tile);
    tile.GetTransform().SetLocalPosition(Vector3(position.x, position.y, 0));
    tile.SetImage(std::move(picture));
    tile.SetHighContrast(Core::Options::HighContrast());
    tile.GetSceneObject().SetActive(true);
    if (preview) {
        // A tile from the pool is already face up, so this returns at once, while Close below
        // switches to the back and raises the close event. Neither plays a turn.
        tile.Open(0, false);
    } else {
        tile.Close(0, false);
    }
    // With reduced motion the tile stands at full size while it waits for its turn in the wave, so
    // only the zero alpha hides it until then.
    tile.SetAlpha(0);
    // The distance from the centre sets the delay: a tile at (3, 4) is 5 units out and starts
    // after 0.175 s.
    Appear(tile, std::sqrt(position.x * position.x + position.y * position.y));
}

void Desk::Refit(const Core::PresetConfig& preset, const Platform::Rect& rect) {
    const auto& positions = preset.Positions();
    float maxX = 0;
    float maxY = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Platform::Vector2& position = positions[i];
        maxX = std::max(maxX, position.x);
        maxY = std::max(maxY, position.y);
        // Tiles are matched to positions by index, so the new preset must list its places in the
        // same order. A position without a tile still counts towards the extents.
        if (Tile* tile = i < _places.size() ? _places[i].Get() : nullptr) {
            // A hop in place would land back where the tile was.
            Platform::Tweens::KillByTarget(&tile->GetTransform(), true);
            tile->GetTransform().SetLocalPosition(Vector3(position.x, position.y, 0));
        }
    }
    if (Platform::Transform* desk = _deskTransform.Get()) {
        // Fit writes a scale only when the board is too large, so the reduction made for the
        // previous rectangle has to be undone first.
        desk->SetLocalScale(Vector3(1, 1, 1));
    }
    Fit(rect, maxX, maxY);
}

void Desk::OptionsOnEventChanged() {
    const bool contrast = Core::Options::HighContrast();
    for (Tile* tile : *_tiles) {
        tile->SetHighContrast(contrast);
    }
}

void Desk::Appear(Tile& tile, float distance) {
    Platform::Transform& transform = tile.GetTransform();
    if (Core::Options::ReducedMotion()) {
        // Tile::Reset does not touch the scale, so a tile taken back in the middle of a wave may
        // still be small.
        transform.SetLocalScale(Vector3(1, 1, 1));
        Platform::Tweens::NewSequence()
            .AppendInterval(distance * WaveDelay)
            .Append(tile.TweenFade(1, 0.5f))
            .SetTarget(&tile.GetSceneObject());
        return;
    }
    // z stays 1: a flat scale would make the tile's matrix singular.
    transform.SetLocalScale(Vector3(0, 0, 1));
    // The scale overshoots to 1.1, 0.95 and 1.05 before it rests at 1, which takes 1 s after the
    // delay; the fade runs beside the first step. Targeting the object lets Tile::Reset stop the
    // whole sequence.
    Platform::Tweens::NewSequence()
        .AppendInterval(distance * WaveDelay)
        .Append(Platform::DoScale(transform, Vector3(1.1f, 1.1f, 1), 0.5f))
        .Join(tile.TweenFade(1, 0.5f))
        .Append(Platform::DoScale(transform, Vector3(0.95f, 0.95f, 1), 0.2f))
        .Append(Platform::DoScale(transform, Vector3(1.05f, 1.05f, 1), 0.2f))
        .Append(Platform::DoScale(transform, Vector3(1, 1, 1), 0.1f))
        .SetTarget(&tile.GetSceneObject());
}

void Desk::Fit(const Platform::Rect& rect, float maxX, float maxY) {
    Platform::Transform* desk = _deskTransform.Get();
    if (desk == nullptr) {
        return;
    }
    Platform::Vector2 centre = rect.Center();
    desk->SetLocalPosition(Vector3(centre.x, centre.y, 0));
    // Positions are tile centres and the layout is taken as symmetric about the origin: a furthest
    // x of 10 gives 2 * 10 + 5.1 = 25.1 units.
    float width = 2 * maxX + Tile::Size;
    float height = 2 * maxY + Tile::Size;
    // Only ever scaled down: a board that fits keeps the scale it has.
    if (rect.width / rect.height < width / height) {
        // Here the width is the tighter side, so scaling by it makes the height fit too. A 25.1 by
        // 15.1 board in a 20 by 18 area gets 20 / 25.1, about 0.8, and becomes about 12 high.
        if (rect.width < width) {
            float scale = rect.width / width;
            desk->SetLocalScale(Vector3(scale, scale, 1));
        }
    } else if (rect.height < height) {
        float scale = rect.height / height;
        desk->SetLocalScale(Vector3(scale, scale, 1));
    }
}

void Desk::HideTiles() {
    for (Tile* tile : *_tiles) {
        // The local position ignores the desk's scale, so the wave keeps its pace on a board that
        // was shrunk to fit.
        const Vector3& p = tile->GetTransform().LocalPosition();
        tile->Close(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) * WaveDelay, true);
    }
}

void Desk::ShowTiles() {
    for (Tile* tile : *_tiles) {
        tile->Open(0, true);
    }
}

// The tiles stay issued and keep their state; Reset or Clear has to return them to the pool.
void Desk::DropTiles() {
    for (Tile* tile : *_tiles) {
        tile->TweenFade(0, 0.7f);
    }
}

void Desk::Reset() {
    _openedTile = {};
    _places.clear();
    _tiles->ReleaseAll();
}

void Desk::Clear() {
    _places.clear();
    _tiles->ReleaseAll();
}

void Desk::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    // The handlers hold this desk's address and the events are static, so they must be removed
    // before the desk goes.
    Tile::EventSwapped().Remove(Platform::Event<Tile&>::Handler::Bind<&Desk::TileOnEventSwapped>(this));
    Core::Options::EventChanged().Remove(
        Platform::Event<>::Handler::Bind<&Desk::OptionsOnEventChanged>(this));
    _tiles->ReleaseAll();
    if (Platform::Transform* desk = _deskTransform.Get()) {
        Platform::Object::Destroy(&desk->GetSceneObject());
    }
    _deskTransform = {};
}

void Desk::TileOnEventSwapped(Tile& tile) {
    // Tiles of another board turn for that board only.
    if (!tile.IsOpened() ||
        tile.Owner() != static_cast<Tarvo::Implementation::IPoolContainer*>(_tiles.get())) {
        return;
    }
    // Pairs form in the order the turns finish, not the order of the taps. Both tiles of a pair
    // were dealt the same sprite object, so comparing the pointers is enough to match them.
    Tile* waiting = _openedTile.Get();
    if (waiting == nullptr) {
        _openedTile = &tile;
        return;
    }
    if (waiting->Image() == tile.Image()) {
        _eventSuccess.Raise(*waiting, tile);
    } else {
        _eventFailed.Raise(*waiting, tile);
    }
    // Cleared only after the event, so its handlers can still read the first tile from OpenedTile.
    _openedTile = {};
}

} // namespace Sources::Behaviours
