// The player's options in play, on the real assets: the time a wrong pair stays face up, measured in frames;
// reduced motion, under which nothing on the board, the score bar or the victory screen shakes, flies or
// turns while the rules and timings stay; the high-contrast tile back and frame, applied at once.

#include "tests/game/LevelPlay.h"

#include "game/Model/PlayerOptions.h"
#include "game/Screens/ScreenVictory.h"
#include "platform/ParticleSystem.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace LevelPlay {
namespace {

using Platform::Vector3;
using Sources::Core::Options;
using Sources::Core::PairTime;

class PlayerOptionsTest : public LevelTest {
protected:
    // Looks at everything that could move, every frame after the updates and tweens, and notes what did.
    class MotionWatch final : public Platform::Component {
    public:
        void LateUpdate() override {
            ScreenGame* screen = Screen();
            if (screen != nullptr) {
                for (Tile* tile : Tiles()) {
                    const Platform::Transform& t = tile->GetTransform();
                    turned = turned || t.LocalEulerAngles() != Vector3(0, 0, 0);
                    scaled = scaled || t.LocalScale() != Vector3(1, 1, 1);
                    auto [it, added] = places.try_emplace(tile, t.LocalPosition());
                    moved = moved || (!added && it->second != t.LocalPosition());
                }
                for (const auto& star : screen->starImages) {
                    scaled = scaled || star->GetTransform().LocalScale() != Vector3(1, 1, 1);
                }
                for (auto* pool : {&Game::Config().vfx.Explosion(), &Game::Config().vfx.Firefly()}) {
                    for (Platform::ParticleSystem* effect : *pool) {
                        flew = flew || effect->GetSceneObject().ActiveInHierarchy();
                    }
                }
            }
            // The victory screen of the level watched, not an earlier one that is leaving.
            auto* victory = dynamic_cast<Sources::UI::ScreenVictory*>(Ui().ActiveScreen());
            if (victory != nullptr && victory->IsDisplayed() && !victory->IsTransition()) {
                turned = turned || victory->shine->LocalEulerAngles() != Vector3(0, 0, 0);
                for (const auto& star : victory->starImages) {
                    scaled = scaled || star->GetTransform().LocalScale() != Vector3(1, 1, 1);
                }
                victoryFrames += 1;
            }
        }
        void Forget() { places.clear(); }

        bool turned = false;
        bool scaled = false;
        bool moved = false;
        bool flew = false;
        int victoryFrames = 0;

    private:
        std::map<const Tile*, Vector3> places;
    };

    MotionWatch& Watch() {
        auto* object = Platform::SceneObject::Create("motion watch");
        return *object->AddComponent<MotionWatch>();
    }

    // Frames from the moment a wrong pair is reported to the moment its first tile starts to turn back.
    int WrongPairFrames() {
        int frames = -1;
        int closing = 0;
        auto onFailed =
            Platform::Delegate<void(Tile&, Tile&)>(&frames, [&frames](Tile&, Tile&) { frames = 0; });
        auto onClose = Platform::Delegate<void(Tile&)>(&closing, [&closing](Tile&) { ++closing; });
        Screen()->GetDesk()->EventFailed().Add(onFailed);
        Tile::EventClose().Add(onClose);
        auto closed = Closed();
        Tap(*closed.begin()->second[0]);
        Tap(*std::next(closed.begin())->second[0]);
        EXPECT_TRUE(harness->RunUntil([&] {
            if (frames >= 0 && closing == 0) {
                ++frames;
            }
            return closing > 0;
        }));
        Screen()->GetDesk()->EventFailed().Remove(onFailed);
        Tile::EventClose().Remove(onClose);
        WaitIdle();
        return frames;
    }
};

} // namespace

TEST_F(PlayerOptionsTest, AWrongPairStaysFaceUpForTheChosenTime) {
    for (PairTime time : {PairTime::Short, PairTime::Normal, PairTime::Long}) {
        Options::SetWrongPairTime(time);
        StartLevel(0, 3);
        const float seconds = Options::SecondsOf(time);
        EXPECT_NEAR(WrongPairFrames(), seconds * 60, 1) << seconds << " s at 60 frames a second";
    }
    EXPECT_LT(Options::SecondsOf(PairTime::Short), Options::SecondsOf(PairTime::Normal));
    EXPECT_LT(Options::SecondsOf(PairTime::Normal), Options::SecondsOf(PairTime::Long));
}

TEST_F(PlayerOptionsTest, WithReducedMotionNothingShakesFliesOrTurnsAndTheLevelTakesAsLong) {
    // The same level twice, the second time with reduced motion: the first shows that the watch sees motion.
    int frames[2] = {0, 0};
    for (bool reduced : {false, true}) {
        Options::SetReducedMotion(reduced);
        MotionWatch& watch = Watch();
        SelectLevel(0, 3);
        Ui().TransitionTo<ScreenGame>();
        ASSERT_TRUE(harness->RunUntil([&] { return Screen() != nullptr && Screen()->IsPlaying(); }, 3600));
        WaitIdle();
        const int start = static_cast<int>(Platform::Time::FrameCount());
        PlayMiss();
        while (!Closed().empty()) {
            PlayMatch();
        }
        ASSERT_TRUE(harness->WaitForView("ScreenVictory", 1200));
        frames[reduced ? 1 : 0] = static_cast<int>(Platform::Time::FrameCount()) - start;
        harness->RunFrames(90);
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        EXPECT_EQ(watch.turned, !reduced);
        EXPECT_EQ(watch.scaled, !reduced);
        EXPECT_EQ(watch.moved, !reduced);
        EXPECT_EQ(watch.flew, !reduced);
        EXPECT_GT(watch.victoryFrames, 60);
        Platform::Object::Destroy(&watch.GetSceneObject());
    }
    EXPECT_NEAR(frames[1], frames[0], 2) << "the rules and timings stay as they are";
}

TEST_F(PlayerOptionsTest, TheHighContrastBackAndFrameComeAndGoAtOnce) {
    StartLevel(0, 1);
    Tile* tile = Tiles().front();
    auto back = [&] { return tile->tmp->GetComponent<Platform::SpriteRenderer>()->GetSprite(); };
    auto frame = [&] { return tile->frame->GetSprite(); };
    const auto authoredBack = back();
    const auto authoredFrame = frame();
    ASSERT_NE(tile->contrastBack, nullptr);
    ASSERT_NE(tile->contrastFrame, nullptr);
    Options::SetHighContrast(true);
    EXPECT_EQ(back(), tile->contrastBack);
    EXPECT_EQ(frame(), tile->contrastFrame);
    Options::SetHighContrast(false);
    EXPECT_EQ(back(), authoredBack);
    EXPECT_EQ(frame(), authoredFrame);

    // The next board is dealt in the look of the moment.
    Options::SetHighContrast(true);
    StartLevel(0, 2);
    for (Tile* dealt : Tiles()) {
        EXPECT_EQ(dealt->tmp->GetComponent<Platform::SpriteRenderer>()->GetSprite(), dealt->contrastBack);
    }
}

} // namespace LevelPlay
