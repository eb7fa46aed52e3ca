// The board over the real tile template, tile sets and layouts: the picture choice, the deal, the fitting
// into the level screen's area, taps, flips and the pairing of turned tiles.

#include "game/Board/Desk.h"
#include "framework/core/WorldScreenRectangle.h"
#include "game/Model/Game.h"
#include "game/Model/PresetConfig.h"
#include "game/Model/TileSet.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Instantiate.h"
#include "platform/Random.h"
#include "platform/Template.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <map>
#include <set>

using Sources::Behaviours::Desk;
using Sources::Behaviours::Tile;
using Sources::Core::Game;
using Sources::Core::PresetConfig;
using Sources::Scriptables::TileSet;

namespace {

// The fixture builds a new Desk for each test from the real tile template and records the pairs
// that desk reports, in the order they come. A test normally selects a level, calls Spawn and then
// Run, because appearing, turning and hiding take game time and a tile refuses taps while it
// moves. Taps go straight to the tile's own handler, except in the one test that sends them
// through the camera and the input queue.
class DeskTest : public GameTests::GameFixture {
protected:
    void SetUp() override {
        Game::Initialize();
        tiles = Platform::Assets::Load<TileSet>("Animals");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // dereference a missing set, template or desk.
        ASSERT_NE(tiles, nullptr);
        Platform::SceneObject* holder = Platform::SceneObject::Create("templates");
        // The holder is switched off before the tile is put under it, so the tile that serves as
        // the pattern sits below an inactive object from the start.
        holder->SetActive(false);
        auto source = Platform::Assets::Load<Platform::Template>("Templates/Tile");
        ASSERT_NE(source, nullptr);
        tileTemplate = Platform::Instantiate<Tile>(*source, holder);
        ASSERT_NE(tileTemplate, nullptr);
        desk = std::make_unique<Desk>(*tileTemplate);
        // The handlers are added to this one desk. A test that builds another desk gets one that
        // reports nothing to these lists.
        desk->EventSuccess().Add(Pairs::Handler(this, [this](Tile& a, Tile& b) {
            successes.push_back({&a, &b});
        }));
        desk->EventFailed().Add(Pairs::Handler(this, [this](Tile& a, Tile& b) {
            failures.push_back({&a, &b});
        }));
    }
    // The desk goes before the other members and the base fixture are destroyed. Resetting is
    // harmless when SetUp stopped before creating it.
    void TearDown() override { desk.reset(); }

    using Pairs = Platform::Event<Tile&, Tile&>;

    // Both indices count from zero and are not checked, so Select(0, 3) is the fourth level of the
    // first chapter. The chapter is set first because the level is looked up through it.
    void Select(int chapter, int level) {
        auto& data = Game::Data();
        data.Chapter = Game::Chapters()[static_cast<std::size_t>(chapter)].get();
        data.Level = data.Chapter->Levels()[static_cast<std::size_t>(level)].get();
        data.Tiles = tiles;
    }
    // The callers dereference the result at once, so count must belong to an existing preset. It
    // is also the number of tiles dealt, two for each picture.
    static std::shared_ptr<PresetConfig> Preset(int count) {
        return Platform::Assets::Load<PresetConfig>("Presets/Preset" + std::to_string(count));
    }
    // Takes a snapshot of the tiles dealt now. After another Spawn it has to be taken again, since
    // the new deal may use other tiles.
    std::vector<Tile*> Issued() const {
        std::vector<Tile*> list;
        for (Tile* tile : desk->Tiles()) {
            list.push_back(tile);
        }
        return list;
    }
    // Seconds of game time, in fixed frames.
    void Run(float seconds) { app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    static void Tap(Tile& tile) { tile.OnPointerClick(Platform::PointerEventData{}); }
    // Looks for two different tiles with the same picture and puts a tile with another picture
    // into other. If the board has no such three tiles, it returns two nulls and leaves other as
    // it was, so callers set other to null first.
    std::pair<Tile*, Tile*> TwinsAndOther(Tile*& other) const {
        auto list = Issued();
        for (Tile* a : list) {
            for (Tile* b : list) {
                if (a != b && a->Image() == b->Image()) {
                    for (Tile* c : list) {
                        if (c->Image() != a->Image()) {
                            other = c;
                            return {a, b};
                        }
                    }
                }
            }
        }
        return {nullptr, nullptr};
    }
    float Scale() const { return desk->DeskTransform()->LocalScale().x; }

    std::shared_ptr<TileSet> tiles;
    Tile* tileTemplate = nullptr;
    std::unique_ptr<Desk> desk;
    std::vector<std::pair<Tile*, Tile*>> successes;
    std::vector<std::pair<Tile*, Tile*>> failures;
    // The values are left, bottom, width and height, so this area is centred on the origin. A
    // board of 12 tiles is limited here by its height, to 10 / 16.3, about 0.61.
    const Platform::Rect wide{-20, -5, 40, 10};
};

TEST_F(DeskTest, PictureChoiceKeepsThisLevelsPictureAndAvoidsTheNextOne) {
    const std::vector<int> none(15, 0);
    // The choice is partly random, so the rule is tried with 200 fixed seeds, which also makes a
    // failure repeatable.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Platform::Random::Seed(seed);
        auto chosen = Desk::ChooseTiles(*tiles, 3, none, 6);
        ASSERT_EQ(chosen.size(), 6u);
        EXPECT_EQ(chosen.front().Id, 3);
        // The other 14 pictures are more than enough for 6 places, so the next level's picture has
        // no reason to appear.
        EXPECT_TRUE(std::none_of(chosen.begin(), chosen.end(), [](const auto& t) { return t.Id == 4; }));
        for (const auto& info : chosen) {
            EXPECT_EQ(info.Sprite, (*tiles)[info.Id]);
        }
    }
    // The first level: picture 0 first, picture 1 last of all.
    auto all = Desk::ChooseTiles(*tiles, 0, none, 15);
    // With all 15 pictures asked for, the next one can't be left out and can only be put at the
    // end.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all.front().Id, 0);
    EXPECT_EQ(all.back().Id, 1);
    // The last picture's level: nothing is pushed last.
    all = Desk::ChooseTiles(*tiles, 14, none, 15);
    EXPECT_EQ(all.front().Id, 14);
    // INT_MAX as the number of impressions marks the picture that is pushed last. Picture 14 ends
    // the set, so there is no next picture to carry the mark.
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const auto& t) { return t.Impressions == INT_MAX; }));
}

TEST_F(DeskTest, PicturesSeenLeastComeFirstWithTiesBrokenAtRandom) {
    std::vector<int> impressions(15, 3);
    // Five places go to picture 12, which leads in spite of its 3 impressions, then to 2, 5 and 7
    // with none, then to 9 with one. The remaining pictures have 3 and stay out.
    impressions[2] = impressions[5] = impressions[7] = 0;
    impressions[9] = 1;
    std::set<int> seenAmongTies;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        Platform::Random::Seed(seed);
        auto chosen = Desk::ChooseTiles(*tiles, 12, impressions, 5);
        std::set<int> ids;
        for (const auto& info : chosen) {
            ids.insert(info.Id);
        }
        // Comparing sets leaves the order out, because the order of 2, 5 and 7 changes with the
        // seed.
        EXPECT_EQ(ids, (std::set<int>{12, 2, 5, 7, 9}));
        chosen = Desk::ChooseTiles(*tiles, 12, impressions, 2);
        // Place 0 belongs to picture 12, so place 1 shows which of the three tied pictures won.
        // Over the 100 seeds each of them must win at least once.
        seenAmongTies.insert(chosen[1].Id);
    }
    EXPECT_EQ(seenAmongTies, (std::set<int>{2, 5, 7}));
}

TEST_F(DeskTest, SpawnDealsEveryChosenPictureTwiceAndCountsItsImpression) {
    Select(0, 3);
    auto preset = Preset(12);
    // The last argument asks for the preview, which deals the tiles face up.
    desk->Spawn(*tiles, *preset, wide, true);
    auto issued = Issued();
    ASSERT_EQ(issued.size(), 12u);
    std::map<const Platform::Sprite*, int> counts;
    for (Tile* tile : issued) {
        ASSERT_NE(tile->Image(), nullptr);
        counts[tile->Image().get()] += 1;
        EXPECT_TRUE(tile->IsOpened());
        EXPECT_TRUE(tile->GetSceneObject().ActiveSelf());
        // No frame has run since Spawn, so these are the values the appearance starts from: no
        // size and no opacity.
        EXPECT_EQ(tile->GetTransform().LocalScale().x, 0.0f);
        EXPECT_EQ(tile->Alpha(), 0.0f);
        EXPECT_EQ(tile->image.Get()->Alpha(), 0.0f); // the whole tile fades, picture included
    }
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [sprite, count] : counts) {
        EXPECT_EQ(count, 2);
    }
    // Level index 3 requires picture 3 on the board, and picture 4, which belongs to the next
    // level, must be absent.
    EXPECT_EQ(counts.count((*tiles)[3].get()), 1u);
    EXPECT_EQ(counts.count((*tiles)[4].get()), 0u);
    const auto& impressions = Game::Chapters()[0]->Session().tileImpressions;
    // Twelve tiles make six pictures, and each count goes from 0 to 1. Counting per tile would
    // give 2.
    EXPECT_EQ(std::count(impressions.begin(), impressions.end(), 1), 6);
    EXPECT_EQ(impressions[3], 1);
    EXPECT_EQ(impressions[4], 0);

    // The appearance ends at full size and full opacity.
    Run(2.0f);
    for (Tile* tile : issued) {
        EXPECT_FLOAT_EQ(tile->GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(tile->Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(tile->image.Get()->Alpha(), 1.0f);
    }

    // A deal without the preview lays every tile face down.
    desk->Spawn(*tiles, *preset, wide, false);
    for (Tile* tile : Issued()) {
        EXPECT_FALSE(tile->IsOpened());
        // The two faces are separate objects: tmp shows while the tile is face down, image while
        // it is face up.
        EXPECT_TRUE(tile->tmp.Get()->ActiveSelf());
        EXPECT_FALSE(tile->image.Get()->GetSceneObject().ActiveSelf());
    }
}

TEST_F(DeskTest, TheBoardIsFittedIntoTheAreaButNeverScaledUp) {
    Select(0, 3);
    auto preset = Preset(12); // on a wide screen: 4 x 3 tiles, 21.9 x 16.3 board units
    struct Case {
        const char* name;
        Platform::Rect rect;
        float scale;
    };
    // The expected scale is the smallest of 1, width / 21.9 and height / 16.3. The narrow area
    // gives 0.457 by width against 0.491 by height, the wide one 1.83 against 0.491, and the roomy
    // one is above 1 both ways and stays at 1.
    const Case cases[] = {
        {"roomy area", {-50, -50, 100, 100}, 1.0f},
        {"narrow area: width decides", {-5, -4, 10, 8}, 10.0f / 21.9f},
        {"wide area: height decides", {0, 0, 40, 8}, 8.0f / 16.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new desk, because a desk keeps its scale from one deal to the next, as
        // the end of this test shows.
        desk = std::make_unique<Desk>(*tileTemplate);
        desk->Spawn(*tiles, *preset, c.rect, true);
        EXPECT_NEAR(Scale(), c.scale, 1e-4);
        Platform::Vector3 centre = desk->DeskTransform()->LocalPosition();
        // The board is moved to the middle of the area, for example to (20, 4) in the wide case.
        EXPECT_FLOAT_EQ(centre.x, c.rect.Center().x);
        EXPECT_FLOAT_EQ(centre.y, c.rect.Center().y);
    }
    // A later, smaller board that would fit keeps the scale of the one before.
    desk->Spawn(*tiles, *Preset(4), {-50, -50, 100, 100}, true);
    // About 0.491, left over from the last case, although this area has room for the board at full
    // size.
    EXPECT_NEAR(Scale(), 8.0f / 16.3f, 1e-4);
}

TEST_F(DeskTest, TapsOnlyOnFaceDownTilesAtRestWhileInteractable) {
    Select(0, 3);
    desk->Spawn(*tiles, *Preset(12), wide, false);
    Run(1.5f);
    int clicks = 0;
    // The click event belongs to the Tile class and not to one tile, so this counts the accepted
    // taps of the whole board.
    Tile::EventClicked().Add(Platform::Event<Tile&>::Handler(this, [&](Tile&) { ++clicks; }));
    Tile* other = nullptr;
    auto [first, second] = TwinsAndOther(other);
    ASSERT_NE(first, nullptr);

    Tap(*first); // taps are off until the level says otherwise
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(first->IsOpened());

    // One switch serves all tiles, so it is set once and not for each tile.
    Tile::SetIsInteractable(true);
    Tap(*first);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(first->IsOpened());
    EXPECT_TRUE(first->IsAnimated());
    // This tap and the one after the turn must both be refused, so the count is still 1 after
    // them.
    Tap(*first); // turning
    Run(0.6f);
    EXPECT_FALSE(first->IsAnimated());
    Tap(*first); // face up
    EXPECT_EQ(clicks, 1);

    // A preview deal is face up: nothing to tap.
    desk->Spawn(*tiles, *Preset(12), wide, true);
    Run(1.5f);
    Tap(*Issued().front());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DeskTest, AClickOfThePointerOnATileTurnsIt) {
    // The camera has to exist before the tile's position is converted and before the queued click
    // is matched to a tile.
    Platform::SceneObject::Create("Main Camera")->AddComponent<Platform::Camera>()->orthographicSize =
        Game::CameraSize;
    Select(0, 3);
    // The deal uses the real safe area instead of the fixture's wide one, so that the tiles lie
    // where a pointer can reach them.
    desk->Spawn(*tiles, *Preset(12), Game::Screen().SafeArea(), false);
    Run(1.5f);
    Tile::SetIsInteractable(true);
    Tile& target = *Issued()[5];
    Platform::Vector3 screen = Platform::Camera::Main()->WorldToScreenPoint(target.GetTransform().Position());
    Platform::Vector2 at(screen.x, screen.y);
    Platform::Input::QueuePointer({Platform::PointerEvent::Type::Down, at, 0});
    // Down and Up at the same point make one click. Both are only queued here and take effect when
    // frames run.
    Platform::Input::QueuePointer({Platform::PointerEvent::Type::Up, at, 0});
    Run(0.05f);
    // Three frames are enough, because a tile counts as opened from the tap on and not from the
    // end of its turn.
    EXPECT_TRUE(target.IsOpened());
    for (Tile* tile : Issued()) {
        EXPECT_EQ(tile->IsOpened(), tile == &target);
    }
}

TEST_F(DeskTest, AFlipChangesThePictureWhileEdgeOn) {
    Select(0, 3);
    desk->Spawn(*tiles, *Preset(12), wide, false);
    Run(1.5f);
    Tile::SetIsInteractable(true);
    Tile& tile = *Issued().front();
    Tap(tile);
    Run(0.1f);
    float angle = tile.GetTransform().LocalEulerAngles().y;
    EXPECT_GT(angle, 0.0f);
    EXPECT_LT(angle, 90.0f);
    // Before the tile reaches 90 degrees the face-down side is still showing.
    EXPECT_TRUE(tile.tmp.Get()->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(tile.tmp.Get()->ActiveSelf());
    EXPECT_TRUE(tile.image.Get()->GetSceneObject().ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(tile.IsAnimated());
    // The angle comes back to 0 instead of ending at 180, so the picture is not seen from behind.
    EXPECT_NEAR(tile.GetTransform().LocalEulerAngles().y, 0.0f, 1e-3);
}

TEST_F(DeskTest, ASecondTapWithinTheFirstFlipStillPairsOnceBothHaveTurned) {
    struct Case {
        const char* name;
        bool twins;
    };
    for (const Case c : {Case{"match", true}, Case{"miss", false}}) {
        SCOPED_TRACE(c.name);
        successes.clear();
        failures.clear();
        Select(0, 3);
        // Takes back the tiles of the previous round, so the second case starts with no opened
        // tile waiting.
        desk->Reset();
        desk->Spawn(*tiles, *Preset(12), wide, false);
        Run(1.5f);
        Tile::SetIsInteractable(true);
        Tile* other = nullptr;
        auto [first, twin] = TwinsAndOther(other);
        Tile* second = c.twins ? twin : other;

        Tap(*first);
        Run(0.15f);
        Tap(*second);
        // The taps are 0.15 seconds apart. At 0.45 seconds the first tile is at rest and waits as
        // the opened one, while the second is only 0.3 seconds into its turn. By 0.65 seconds both
        // are done and the pair is reported.
        Run(0.3f); // the first has turned, the second not yet
        EXPECT_EQ(desk->OpenedTile(), first);
        EXPECT_TRUE(successes.empty() && failures.empty());
        Run(0.2f);
        auto& reported = c.twins ? successes : failures;
        ASSERT_EQ(reported.size(), 1u);
        // The pair is reported in the order of the taps.
        EXPECT_EQ(reported[0].first, first);
        EXPECT_EQ(reported[0].second, second);
        EXPECT_EQ(successes.size() + failures.size(), 1u);
        EXPECT_EQ(desk->OpenedTile(), nullptr);
    }
}

TEST_F(DeskTest, ABoardPairsOnlyItsOwnTiles) {
    Select(0, 3);
    // Tile clicks are announced through one event for all tiles, so a second desk shows that each
    // board reacts to its own tiles only.
    Desk other(*tileTemplate);
    int otherPairs = 0;
    other.EventFailed().Add(Pairs::Handler(this, [&](Tile&, Tile&) { ++otherPairs; }));
    other.EventSuccess().Add(Pairs::Handler(this, [&](Tile&, Tile&) { ++otherPairs; }));
    desk->Spawn(*tiles, *Preset(4), wide, false);
    other.Spawn(*tiles, *Preset(4), {-20, -20, 10, 10}, false);
    Run(1.5f);
    Tile::SetIsInteractable(true);
    Tap(*Issued()[0]);
    Tap(*Issued()[1]);
    Run(0.6f);
    // The two tapped tiles may be twins or not, depending on the deal, so only the total is
    // checked.
    EXPECT_EQ(successes.size() + failures.size(), 1u);
    EXPECT_EQ(otherPairs, 0);
    EXPECT_EQ(other.OpenedTile(), nullptr);
}

TEST_F(DeskTest, HidingIsAWaveFromTheCentreAndDroppingFadesEveryTile) {
    Select(0, 3);
    desk->Spawn(*tiles, *Preset(12), wide, true);
    Run(1.5f);
    auto issued = Issued();
    // Tiles are placed relative to the desk, so the length of the local position is the distance
    // from the board's centre.
    auto distance = [](Tile* t) { return glm::length(t->GetTransform().LocalPosition()); };
    auto [nearest, farthest] = std::minmax_element(
        issued.begin(), issued.end(), [&](Tile* a, Tile* b) { return distance(a) < distance(b); });
    desk->HideTiles();
    for (Tile* tile : issued) {
        // The state changes at once for the whole board; only the turning is spread out from the
        // centre.
        EXPECT_FALSE(tile->IsOpened());
    }
    Run(0.6f);
    // At 0.6 seconds the tile nearest the centre has finished while the farthest is still turning,
    // which proves that they don't start together.
    EXPECT_FALSE((*nearest)->IsAnimated());
    EXPECT_TRUE((*farthest)->IsAnimated());
    Run(0.3f);
    EXPECT_FALSE((*farthest)->IsAnimated());
    EXPECT_TRUE(successes.empty() && failures.empty()); // turning down pairs nothing

    desk->DropTiles();
    Run(0.8f);
    for (Tile* tile : issued) {
        EXPECT_FLOAT_EQ(tile->Alpha(), 0.0f);
    }
}

TEST_F(DeskTest, TilesComeFromAPoolOf28ThatGrowsAndTakesThemBack) {
    EXPECT_EQ(desk->Tiles().SlotCount(), 28);
    EXPECT_EQ(desk->DeskTransform()->GetSceneObject().Name(), "desk");
    Select(0, 9);
    desk->Spawn(*tiles, *Preset(30), wide, false);
    EXPECT_EQ(desk->Tiles().IssuedCount(), 30);
    // The 28 tiles prepared in advance are not enough for 30, and the pool grows by just the two
    // that are missing.
    EXPECT_EQ(desk->Tiles().SlotCount(), 30);
    Run(1.5f);
    Tile::SetIsInteractable(true);
    Tile& tile = *Issued().front();
    Tap(tile);
    Run(0.5f);
    EXPECT_EQ(desk->OpenedTile(), &tile);

    desk->Reset();
    EXPECT_EQ(desk->Tiles().IssuedCount(), 0);
    // Reset must also forget the tile waiting for its partner, or the next tap would be paired
    // with a tile no longer on the board.
    EXPECT_EQ(desk->OpenedTile(), nullptr);
    EXPECT_FALSE(tile.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(tile.IsOpened());

    // A tile taken back in the middle of a flip accepts taps again when dealt anew.
    desk->Spawn(*tiles, *Preset(4), wide, false);
    Run(1.5f);
    Tile& turning = *Issued().front();
    Tap(turning);
    desk->Clear();
    desk->Spawn(*tiles, *Preset(4), wide, false);
    for (Tile* t : Issued()) {
        // A turn that stayed marked as running would make the tile refuse taps in the new deal.
        EXPECT_FALSE(t->IsAnimated());
    }

    Platform::SceneObject* root = &desk->DeskTransform()->GetSceneObject();
    // The reference turns null when its object is destroyed, which a raw pointer could not show.
    Platform::Ref<Platform::SceneObject> rootRef(root);
    desk->Dispose();
    EXPECT_EQ(rootRef.Get(), nullptr);
}

} // namespace
