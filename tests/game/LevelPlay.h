#pragma once
// The whole game on the real assets, started at a chosen level, with helpers that tap tiles the way a mouse
// does and that play pairs on purpose: a match, a miss, or the whole board.

#include "framework/core/Service.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Board/Desk.h"
#include "game/Board/Tile.h"
#include "game/Board/UiPoint.h"
#include "game/Model/Chapter.h"
#include "game/Model/Game.h"
#include "game/Model/Level.h"
#include "game/Model/TileSet.h"
#include "game/Screens/ScreenGame.h"
#include "platform/sdk/MobileAdsSimulator.h"
#include "support/GameHarness.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LevelPlay {

using Sources::Behaviours::Tile;
using Sources::Core::Game;
using Sources::UI::ScreenGame;

inline Tarvo::UI::UiManagementSystem& Ui() {
    return Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::GameHarness::Settings settings;
        settings.configure = [](Platform::Options& options) { options.extra["ads-delay"] = "0.05"; };
        // The first level's hint has been seen: levels start at once.
        settings.preferences = {{"general_GameHints", "{\"tapsCostSteps\":true}"}};
        harness = std::make_unique<TestSupport::GameHarness>(dir.Path(), settings);
        ASSERT_TRUE(harness->WaitForView("ScreenMenu", 1200));
        Platform::Sdk::MobileAdsSimulator::Settings ads = Platform::Sdk::MobileAdsSimulator::GetSettings();
        ads.rewardSeconds = 0.05;
        ads.loadDelay = 0.05;
        Platform::Sdk::MobileAdsSimulator::Configure(ads);
    }

    void TearDown() override { harness.reset(); }

    // Selects the level as the chapter screen does and opens the level screen; returns once taps are on.
    void StartLevel(int chapter, int level) {
        SelectLevel(chapter, level);
        Ui().TransitionTo<ScreenGame>();
        ASSERT_TRUE(harness->RunUntil([&] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
        WaitIdle();
    }

    static void SelectLevel(int chapter, int level) {
        Sources::Chapter& c = *Game::Chapters().at(static_cast<std::size_t>(chapter));
        Game::Data().Chapter = &c;
        Game::Data().Tiles = c.LoadTiles();
        Game::Data().Level = c.Levels().at(static_cast<std::size_t>(level)).get();
    }

    [[nodiscard]] static ScreenGame* Screen() { return dynamic_cast<ScreenGame*>(Ui().ActiveScreen()); }

    [[nodiscard]] static std::vector<Tile*> Tiles() {
        std::vector<Tile*> tiles;
        ScreenGame* screen = Screen();
        if (screen == nullptr || screen->GetDesk() == nullptr) {
            return tiles;
        }
        for (Tile* tile : screen->GetDesk()->Tiles()) {
            if (tile->GetSceneObject().ActiveInHierarchy()) {
                tiles.push_back(tile);
            }
        }
        return tiles;
    }

    // Face-down tiles by picture.
    [[nodiscard]] static std::map<const Platform::Sprite*, std::vector<Tile*>> Closed() {
        std::map<const Platform::Sprite*, std::vector<Tile*>> closed;
        for (Tile* tile : Tiles()) {
            if (!tile->IsOpened()) {
                closed[tile->Image().get()].push_back(tile);
            }
        }
        return closed;
    }

    // A tap at the tile's place on the screen, delivered in the next frame.
    void Tap(Tile& tile) {
        harness->ClickAt(Sources::UI::UiPoint::WorldToScreen(tile.GetTransform().Position()));
        harness->RunFrames(1);
    }

    // A tap at the middle of a widget, as a mouse gives it.
    void Press(const Platform::Component& widget) { harness->ClickAt(Sources::UI::UiPoint::Screen(widget)); }

    // Until no tile turns any more.
    void WaitIdle() {
        ASSERT_TRUE(harness->RunUntil(
            [] {
                for (Tile* tile : Tiles()) {
                    if (tile->IsAnimated()) {
                        return false;
                    }
                }
                return true;
            },
            600));
    }

    // Taps both tiles of one picture and waits until the pair has been reported. When a pending miss holds
    // one tile of every pair left, the first tap turns it down and the partner is tapped once it has.
    void PlayMatch() {
        auto closed = Closed();
        for (auto& [picture, tiles] : closed) {
            if (tiles.size() >= 2) {
                Tap(*tiles[0]);
                Tap(*tiles[1]);
                WaitIdle();
                return;
            }
        }
        ASSERT_FALSE(closed.empty()) << "no pair left on the board";
        Tile* first = closed.begin()->second[0];
        Tap(*first);
        WaitIdle();
        for (Tile* tile : Tiles()) {
            if (tile != first && !tile->IsOpened() && tile->Image() == first->Image()) {
                Tap(*tile);
                WaitIdle();
                return;
            }
        }
        FAIL() << "the partner of the tapped tile is not on the board";
    }

    // Taps two tiles of different pictures and waits until both have turned up.
    void PlayMiss() {
        auto closed = Closed();
        ASSERT_GE(closed.size(), 2u);
        Tap(*closed.begin()->second[0]);
        Tap(*std::next(closed.begin())->second[0]);
        WaitIdle();
    }

    void Miss(int pairs) {
        for (int i = 0; i < pairs; ++i) {
            PlayMiss();
        }
    }

    [[nodiscard]] std::vector<std::string> AnalyticsLines(std::string_view contains) const {
        std::vector<std::string> lines;
        std::ifstream file(dir.Path() / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            if (line.find(contains) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    TestSupport::TempDir dir;
    std::unique_ptr<TestSupport::GameHarness> harness;
};

} // namespace LevelPlay
