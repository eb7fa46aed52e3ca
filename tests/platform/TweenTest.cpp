/*
 * Steps a real Application frame by frame and checks the timing, values and lifetime of tweens
 * between frames. The engine drives the tweens, not the returned handle: a call such as DoScale
 * keeps running when its result is dropped, and it advances in RunFrame. Steps are added before
 * the first frame, because a started sequence refuses more. Expected values follow from frame
 * count times frame length, so changing a duration or a RunFrames count shifts the assertions
 * after it.
 */
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Seconds per frame. Durations here are mostly whole multiples of it, so steps end on a frame
// boundary and counts can be exact: 0.5 s is 10 frames.
constexpr double Step = 0.05;

class TweenTest : public testing::Test {
protected:
    Transform& NewTransform(const char* name = "t") { return SceneObject::Create(name)->GetTransform(); }
    // Frames until the flag turns true; -1 when it stays false for `limit` frames.
    template <class F> int FramesUntil(F&& done, int limit = 1000) {
        // The frame runs before the check, so the count includes the frame in which the flag
        // turned true; a flag already true on entry still returns 1.
        for (int frame = 1; frame <= limit; ++frame) {
            app.RunFrame(Step);
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    // Outlives the locals of the test body. A tween still running at the end of a test, such as an
    // endless loop, holds references to dead locals by then, so teardown must not run its
    // callbacks.
    Application app;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Without the delay, the first scale runs from 0 to 0.5 s with the fade beside it until 0.3, the
// interval ends at 0.75 with the callback, and the second scale ends at 1.0. The 0.2 s delay moves
// the callback to 0.95 and completion to 1.2, which is frame 24.
TEST_F(TweenTest, SequenceWithDelayJoinIntervalAndCallbackEndsAtTheExpectedTime) {
    Transform& t = NewTransform();
    t.SetLocalScale(Vector3(0));
    float alpha = 0;
    double callbackAt = -1;
    double completeAt = -1;
    Sequence s = Tweens::NewSequence();
    s.SetDelay(0.2f)
        .Append(DoScale(t, Vector3(1.1f, 1.1f, 0), 0.5f))
        .Join(Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { callbackAt = Time::ScaledTime(); })
        .Append(DoScale(t, Vector3(1, 1, 0), 0.25f))
        .OnComplete([&] { completeAt = Time::ScaledTime(); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f) << "delay not included";

    app.RunFrames(4, Step); // 0.2 s: the delay has just run out
    EXPECT_EQ(t.LocalScale(), Vector3(0));
    app.RunFrames(6, Step); // 0.5 s: the joined fade (0.3 s) is over, the scale half-way
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    // The scale is 0.3 s into its 0.5 s. The default ease gives 1 - 0.4 * 0.4 = 0.84 of the way,
    // about 0.92, so the bounds just ask for a value in motion.
    EXPECT_GT(t.LocalScale().x, 0.5f);
    EXPECT_LT(t.LocalScale().x, 1.1f);
    app.RunFrames(9, Step); // 0.95 s: scale done, interval over, callback fired
    EXPECT_NEAR(callbackAt, 0.95, 1e-6);
    ExpectNear(t.LocalScale(), Vector3(1.1f, 1.1f, 0));
    EXPECT_TRUE(s.IsActive());
    app.RunFrames(4, Step);
    EXPECT_LT(completeAt, 0) << "one frame early";
    app.RunFrame(Step);
    EXPECT_NEAR(completeAt, 1.2, 1e-6);
    ExpectNear(t.LocalScale(), Vector3(1, 1, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, AFrameThatCrossesStepsCarriesItsLeftoverTimeIntoTheNextStep) {
    float x = 0;
    auto get = [&] { return x; };
    auto set = [&](float v) { x = v; };
    std::vector<float> startValues;
    Sequence s = Tweens::NewSequence();
    // Each tween reads its start value when its step begins, not when it is appended. Otherwise
    // all three would start from 0, and the second would stand at 1.0 instead of 1.5 after the
    // first frame.
    for (float end : {1.0f, 2.0f, 3.0f}) {
        s.Append(
            Tweens::To(get, set, end, 0.2f).SetEase(Ease::Linear).OnStart([&] { startValues.push_back(x); }));
    }
    app.RunFrame(0.3);
    EXPECT_NEAR(x, 1.5f, 1e-5f) << "the first step ends inside the frame and the second gets the other 0.1 s";
    EXPECT_EQ(startValues, (std::vector<float>{0.0f, 1.0f})) << "the second step starts from the first's end";
    // The total is now 0.6 s, the length of the three steps: 0.1 s finishes the second and 0.2 s
    // plays the whole third.
    app.RunFrame(0.3);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, InsertPlacesAStepAtItsOwnTimeAndJoinGoesBesideTheTweenAddedLast) {
    std::vector<std::pair<std::string, double>> starts;
    // The getter and setter do nothing because only start times matter here. The name pointer is
    // copied into the callback, and the string literals behind it outlive the tween.
    auto step = [&](const char* name, float duration) {
        return Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, duration).OnStart([&starts, name] {
            starts.emplace_back(name, Time::ScaledTime());
        });
    };
    Sequence s = Tweens::NewSequence();
    // Before the prepend, "a" runs from 0 to 0.5, "inserted" and "joined" start at 0.2 and the
    // callback sits at 0.5. PrependInterval shifts them all by 0.1, then "b" is appended at 0.6,
    // giving 0.8 s or 16 frames.
    s.Append(step("a", 0.5f))
        .Insert(0.2f, step("inserted", 0.1f))
        .Join(step("joined", 0.1f))
        .AppendCallback([] {})
        .PrependInterval(0.1f)
        .Append(step("b", 0.2f));
    EXPECT_FLOAT_EQ(s.Duration(), 0.8f);
    app.RunFrames(16, Step);
    // Each start is seen in the first frame that reaches it.
    const std::vector<std::pair<std::string, double>> expected{
        {"a", 0.1}, {"inserted", 0.3}, {"joined", 0.3}, {"b", 0.6}};
    // Stops the test on a size mismatch, since the loop indexes starts by the expected size.
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(starts[i].first, expected[i].first);
        EXPECT_NEAR(starts[i].second, expected[i].second, 1e-6) << expected[i].first;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, FlipRotatesEdgeOnRunsTheMidpointActionAndComesBack) {
    Transform& t = NewTransform();
    float angleAtSwap = -1;
    bool done = false;
    Sequence s = Tweens::NewSequence();
    // SetDelay comes after the steps but still holds back the whole sequence. The first callback
    // runs after the first rotation has written its end angle and before the second one moves it,
    // so the 90 is exact.
    s.Append(DoLocalRotate(t, Vector3(0, 90, 0), 0.2f))
        .AppendCallback([&] { angleAtSwap = t.LocalEulerAngles().y; })
        .Append(DoLocalRotate(t, Vector3(0, 0, 0), 0.2f))
        .AppendCallback([&] { done = true; })
        .SetDelay(0.1f)
        .SetTarget(&t.GetSceneObject());
    int frames = FramesUntil([&] { return done; });
    EXPECT_EQ(frames, 10) << "0.1 s delay + 0.4 s";
    EXPECT_FLOAT_EQ(angleAtSwap, 90.0f);
    ExpectNear(t.LocalEulerAngles(), Vector3(0));
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessToldToTurnFurther) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    a.SetLocalEulerAngles(Vector3(0, 0, 350));
    // The short way is +20 degrees and the angle is not wrapped: it reads 370 at the end, not 10.
    // Code that reads angles back must expect values outside 0 to 360.
    DoLocalRotate(a, Vector3(0, 0, 10), 0.5f).SetEase(Ease::Linear);
    // -360 is the same orientation as the start at 0, so the short way would have nothing to turn.
    // FastBeyond360 takes the number literally and makes a full turn, passing -180 at half time.
    DoLocalRotate(b, Vector3(0, 0, -360), 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    app.RunFrames(5, Step);
    EXPECT_NEAR(a.LocalEulerAngles().z, 360.0f, 1e-3f) << "350 to 10 goes through 360, not back through 180";
    EXPECT_NEAR(b.LocalEulerAngles().z, -180.0f, 1e-3f);
    app.RunFrames(5, Step);
    EXPECT_NEAR(a.LocalEulerAngles().z, 370.0f, 1e-3f);
    EXPECT_NEAR(b.LocalEulerAngles().z, -360.0f, 1e-3f);
}

TEST_F(TweenTest, PunchEndsWhereItStartedAndJumpEndsAtItsEndPoint) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (Case c : {Case{1, 1}, Case{1, 0}, Case{10, 1}, Case{3, 0.5f}}) {
        Transform& t = NewTransform();
        t.SetLocalScale(Vector3(0.8f, 0.8f, 1));
        DoPunchScale(t, Vector3(0.45f, 0.45f, 0), 0.25f, c.vibrato, c.elasticity);
        // The scale ends at 0.8, above 0 and below 1, so neither initial value can survive as the
        // recorded extreme.
        float largest = 0;
        float smallest = 1;
        // 50 frames of 0.01 s are twice the punch's duration. The step is finer than Step so that
        // the samples come close to the peaks of the swing.
        for (int i = 0; i < 50; ++i) {
            app.RunFrame(0.01);
            largest = std::max(largest, t.LocalScale().x);
            smallest = std::min(smallest, t.LocalScale().x);
        }
        SCOPED_TRACE("vibrato " + std::to_string(c.vibrato) + " elasticity " + std::to_string(c.elasticity));
        ExpectNear(t.LocalScale(), Vector3(0.8f, 0.8f, 1));
        EXPECT_GT(largest, 0.8f + 0.45f * 0.7f) << "it swings out by about the punch";
        EXPECT_LE(largest, 0.8f + 0.45f + 1e-4f);
        if (c.elasticity == 0) {
            EXPECT_GE(smallest, 0.8f - 1e-4f) << "no elasticity: no backward swing";
        } else {
            EXPECT_LT(smallest, 0.8f);
        }
    }

    Transform& tile = NewTransform("tile");
    tile.SetLocalPosition(Vector3(1, 2, 0));
    // The end point is the tile's own position, so the arc is the only movement: x stays at 1
    // while y leaves 2, peaks near 2.75 and is back after 8 frames.
    DoLocalJump(tile, tile.LocalPosition(), 0.75f, 1, 0.4f);
    float highest = 0;
    for (int i = 0; i < 8; ++i) {
        app.RunFrame(Step);
        highest = std::max(highest, tile.LocalPosition().y);
        EXPECT_FLOAT_EQ(tile.LocalPosition().x, 1.0f);
    }
    ExpectNear(tile.LocalPosition(), Vector3(1, 2, 0));
    EXPECT_GT(highest, 2.6f) << "a hop in place rises to about its power";
    EXPECT_LE(highest, 2.75f + 1e-4f);

    Transform& mover = NewTransform("mover");
    DoLocalJump(mover, Vector3(4, 0, 0), 1, 3, 0.6f);
    app.RunFrames(12, Step);
    ExpectNear(mover.LocalPosition(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, BezierPathStartsAndEndsAtItsEndPoints) {
    Transform& t = NewTransform();
    const Vector3 from(-3, -1, 0);
    const Vector3 to(4, 2, 0);
    const Vector3 c1(from.x, 10.24f / 6, 0);
    const Vector3 c2(to.x, -10.24f / 6, 0);
    t.SetPosition(from);
    // The end point comes first, then the two control points. The start is not listed: it is the
    // position the transform already has, so SetPosition has to come before DoPath.
    const std::array<Vector3, 3> waypoints{to, c1, c2};
    std::vector<Vector3> seen;
    DoPath(t, waypoints, 0.35f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(t.Position()); });
    app.RunFrames(7, Step);
    ASSERT_EQ(seen.size(), 7u);
    ExpectNear(seen.back(), to);
    // Half-way along a single segment is the curve's middle: (p0 + 3 c1 + 3 c2 + p3) / 8.
    app.RunFrame(Step);
    Transform& u = NewTransform("u");
    u.SetPosition(from);
    Vector3 middle;
    DoPath(u, waypoints, 0.4f).SetEase(Ease::Linear);
    // 4 of 8 frames with a linear ease is the middle of the curve: x = (-3 - 9 + 12 + 4) / 8 = 0.5
    // and y = (-1 + 5.12 - 5.12 + 2) / 8 = 0.125.
    app.RunFrames(4, Step);
    middle = u.Position();
    ExpectNear(middle, (from + 3.0f * c1 + 3.0f * c2 + to) / 8.0f, 1e-3f);
    // The first frame is close to the start point.
    EXPECT_LT(glm::length(seen.front() - from), glm::length(to - from) / 4);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    float value = 0;
    DoScale(a, 2.0f, 1.0f);
    DoLocalMove(a, Vector3(5, 0, 0), 1.0f);
    DoScale(b, 2.0f, 1.0f);
    // This tween knows just a getter and a setter, so SetTarget is what ties it to b and keeps it
    // out of the kill on a.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(&b);
    app.RunFrames(4, Step);
    Vector3 scaleAtKill = a.LocalScale();

    EXPECT_EQ(Tweens::CountByTarget(&a.GetSceneObject()), 2) << "the object stands for its transform";
    EXPECT_EQ(Tweens::KillByTarget(&a.GetSceneObject()), 2);
    app.RunFrames(20, Step);
    EXPECT_EQ(a.LocalScale(), scaleAtKill);
    ExpectNear(b.LocalScale(), Vector3(2));
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByIdAndKillAllWithAndWithoutCompleting) {
    int panel = 0;
    int closed = 0;
    // The address of panel serves as the id; its value does not matter. SetId comes last and still
    // covers the steps before it, since the id belongs to the whole sequence.
    Tweens::NewSequence().AppendInterval(5).AppendCallback([&] { ++closed; }).SetId(&panel);
    float x = 0;
    Tween other = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    app.RunFrames(2, Step);
    EXPECT_EQ(Tweens::KillById(&panel), 1);
    app.RunFrames(200, Step);
    EXPECT_EQ(closed, 0) << "killed without completing: the callback never runs";
    EXPECT_FLOAT_EQ(x, 10.0f) << "the other tween went on";
    EXPECT_FALSE(other.IsActive());

    bool completed = false;
    int stepCallbacks = 0;
    Transform& t = NewTransform();
    Tweens::NewSequence()
        .Append(DoScale(t, 3.0f, 1.0f))
        .AppendCallback([&] { ++stepCallbacks; })
        .OnComplete([&] { completed = true; });
    // A loop count of -1 has no end to reach, yet KillAll(true) must still end this tween and
    // count it.
    Tween endless = DoLocalRotate(t, Vector3(0, 0, 360), 1.0f, RotateMode::FastBeyond360).SetLoops(-1);
    app.RunFrame(Step);
    // The two are the sequence and the rotation; the scale inside the sequence is not counted
    // separately. Completing plays the sequence to its end, so the final scale is written and the
    // step callback runs before the kill returns.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    ExpectNear(t.LocalScale(), Vector3(3));
    EXPECT_EQ(stepCallbacks, 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(endless.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    Transform& scaled = NewTransform("scaled");
    Transform& unscaled = NewTransform("unscaled");
    DoScale(scaled, 2.0f, 0.5f);
    DoScale(unscaled, 2.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    // Ten frames are 0.5 s of unscaled time but no scaled time, so the scaled tween has not moved
    // and still needs its full 0.5 s afterwards.
    app.RunFrames(10, Step);
    EXPECT_EQ(scaled.LocalScale(), Vector3(1));
    ExpectNear(unscaled.LocalScale(), Vector3(2));
    Time::SetTimeScale(2);
    app.RunFrames(5, Step);
    ExpectNear(scaled.LocalScale(), Vector3(2)); // double speed: 0.25 s of frames
}

TEST_F(TweenTest, LoopsRestartYoyoAndRepeatWithoutEnd) {
    float x = 0;
    int completions = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    app.RunFrames(5, Step);
    EXPECT_NEAR(x, 0.25f, 1e-5f) << "the second loop starts again from 0";
    // 5 + 7 = 12 frames, or 0.6 s. OnComplete belongs to the whole tween: it first runs after the
    // third loop, not after each one.
    EXPECT_EQ(FramesUntil([&] { return completions > 0; }), 7) << "3 x 0.2 s";
    EXPECT_FLOAT_EQ(x, 1.0f);

    float y = 0;
    // Yoyo counts the way back as a loop of its own, so two loops take 0.4 s and end at the start
    // value.
    Tween yoyo = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.2f)
                     .SetEase(Ease::Linear)
                     .SetLoops(2, LoopType::Yoyo);
    app.RunFrames(6, Step);
    EXPECT_NEAR(y, 0.5f, 1e-5f) << "the second loop goes back";
    app.RunFrames(2, Step);
    EXPECT_NEAR(y, 0.0f, 1e-5f);
    EXPECT_FALSE(yoyo.IsActive());

    Transform& shine = NewTransform();
    int screen = 0;
    // Each loop restarts from the first angle instead of adding to the last one. After 20 s z is
    // back at 0, and 0.5 s of the next 2 s turn gives -90, not -3690.
    DoLocalRotate(shine, Vector3(0, 0, -360), 2.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetId(&screen);
    app.RunFrames(410, Step); // 20.5 s: ten turns and a quarter
    EXPECT_NEAR(shine.LocalEulerAngles().z, -90.0f, 1e-2f);
    EXPECT_EQ(Tweens::CountById(&screen), 1);

    int passes = 0;
    Tweens::NewSequence().AppendInterval(0.1f).AppendCallback([&] { ++passes; }).SetLoops(-1);
    app.RunFrame(0.3);
    EXPECT_EQ(passes, 3) << "a frame longer than a loop plays every loop it crosses";
}

TEST_F(TweenTest, ATargetDestroyedMidTweenEndsItQuietly) {
    auto* object = SceneObject::Create("tile");
    bool completed = false;
    int updates = 0;
    Tween scale =
        DoScale(object->GetTransform(), 2.0f, 1.0f).OnComplete([&] { completed = true; }).OnUpdate([&] {
            ++updates;
        });
    app.RunFrames(3, Step);
    Object::Destroy(object);
    app.RunFrames(30, Step);
    EXPECT_FALSE(completed);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(scale.IsActive());

    // A step of a sequence whose target goes away ends alone; the sequence goes on.
    auto* firefly = SceneObject::Create("firefly");
    float slider = 0;
    bool arrived = false;
    Sequence s = Tweens::NewSequence();
    s.Append(DoLocalMove(firefly->GetTransform(), Vector3(3, 0, 0), 0.3f))
        .Append(Tweens::To([&] { return slider; }, [&](float v) { slider = v; }, 0.5f, 0.15f))
        .AppendCallback([&] { arrived = true; });
    // One frame starts the move before its target is destroyed. The 20 frames that follow cover
    // more than the 0.45 s planned for both steps.
    app.RunFrame(Step);
    Object::Destroy(firefly);
    app.RunFrames(20, Step);
    EXPECT_FLOAT_EQ(slider, 0.5f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirTweenEndedAndItsSlotWasReused) {
    float x = 0;
    float y = 0;
    Tween old = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f);
    app.RunFrames(3, Step);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
    EXPECT_EQ(fresh.Id().index, old.Id().index) << "the pooled slot is reused";
    // Both handles carry the same index, so old must be recognised as ended by something else. A
    // call that got through would show in y: Kill or Pause would stop it, and a 10 s delay would
    // hold it at 0.
    old.Kill();
    old.Pause();
    old.SetDelay(10).SetLoops(5).SetEase(Ease::InBounce);
    app.RunFrames(20, Step);
    EXPECT_FLOAT_EQ(y, 1.0f) << "the old handle did not reach the new tween";
    EXPECT_EQ(Tween().Duration(), 0.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnSequenceOrOtherTargets) {
    // A sequence identified by a panel that kills the panel's tweens from its own callback.
    int panel = 0;
    int after = 0;
    // Both callbacks fall due at 0.1 s, in the same frame, so the sequence has to notice between
    // the two that it was killed.
    Tweens::NewSequence()
        .AppendInterval(0.1f)
        .AppendCallback([&] { Tweens::KillById(&panel); })
        .AppendCallback([&] { ++after; })
        .SetId(&panel);
    app.RunFrames(5, Step);
    EXPECT_EQ(after, 0) << "steps after the kill do not run";

    // A step that returns a tile to its pool kills the tile's tweens; the untargeted sequence goes on.
    Transform& first = NewTransform("first");
    Transform& second = NewTransform("second");
    std::vector<std::string> pushed;
    Sequence s = Tweens::NewSequence();
    s.Append(DoScale(first, 0.0f, 0.3f))
        .Join(DoScale(second, 0.0f, 0.3f))
        .AppendCallback([&] {
            Tweens::KillByTarget(&first.GetSceneObject());
            pushed.push_back("first");
        })
        .AppendCallback([&] {
            Tweens::KillByTarget(&second.GetSceneObject());
            pushed.push_back("second");
        });
    DoLocalMove(first, Vector3(1, 1, 1), 5.0f);
    app.RunFrames(10, Step);
    EXPECT_EQ(pushed, (std::vector<std::string>{"first", "second"}));
    EXPECT_LT(first.LocalPosition().x, 0.5f) << "the tile's own tween was killed";
    // The 5 s move would still be running after 0.5 s of frames, so a count of zero needs both the
    // kill and the end of the sequence.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, MisuseIsReportedAndChangesNothing) {
    TestSupport::ConsoleCapture console;
    float x = 0;
    Sequence s = Tweens::NewSequence();
    Tween child = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f);
    s.Append(child);
    // The child already belongs to s, so this call is refused; if accepted, it would make the
    // duration 0.4.
    s.Append(child);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Append takes a tween that is not playing yet"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
    child.Kill();
    EXPECT_TRUE(child.IsActive()) << "a step lives and ends with its sequence";
    app.RunFrame(Step);
    // If this were accepted, the sequence would last 1.2 s and still be active after the 0.25 s
    // played here.
    s.AppendInterval(1);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "AppendInterval on a sequence that has already started"));
    app.RunFrames(4, Step);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenTest, EasesStartAtZeroEndAtOneAndTheDefaultIsOutQuad) {
    // Walks the enum by number, which needs values without gaps and InOutBounce as the last one;
    // an ease added after it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5f);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0) << "back curves overshoot";
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);

    float x = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f);
    // Two of four frames is half-way: OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear ease
    // would give 0.5.
    app.RunFrames(2, Step);
    EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST(TweenEngineTest, TweensOfAnApplicationThatWentAwayEndWithoutCallbacks) {
    bool completed = false;
    // An optional instead of the fixture, because the application has to be destroyed and created
    // again within one test.
    std::optional<Application> app;
    app.emplace();
    Transform& t = SceneObject::Create("t")->GetTransform();
    DoScale(t, 2.0f, 1.0f);
    Tweens::NewSequence().AppendInterval(0.5f).AppendCallback([&] { completed = true; });
    app->RunFrame(Step);
    app.reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    app.emplace();
    float x = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f);
    // 1 s of frames goes past the 0.5 s callback of the first application's sequence, so a tween
    // carried over would set completed.
    app->RunFrames(20, Step);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(x, 1.0f) << "the next application runs its own tweens";
}

} // namespace
