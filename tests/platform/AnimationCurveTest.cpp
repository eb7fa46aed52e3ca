/*
 * Checks curve evaluation against values worked out by hand: first inside and outside the keys
 * with the ends held, then with the key range repeated on either side. Keys are given as time and
 * value, with two optional tangents that count as zero when left out.
 */
#include "platform/tween/AnimationCurve.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldEndsOutsideThem) {
    const AnimationCurve wave{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}};
    struct Case {
        float time;
        float value;
    };
    for (Case c : {Case{0, 0}, Case{0.25f, 2}, Case{0.5f, 0}, Case{0.75f, 2}, Case{1, 0},
                   Case{0.125f, 1},        // zero tangents: the middle of a segment is the middle value
                   Case{0.0625f, 0.3125f}, // 3s^2 - 2s^3 at s = 0.25, times 2
                   Case{-3, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(wave.Evaluate(c.time), c.value, 1e-5f);
    }
    // At s = 0.0004 the curve has moved by about 6s^2 = 0.000001, well within the tolerance; a
    // straight segment would be off by 0.0008.
    EXPECT_NEAR(wave.Evaluate(0.2501f), 2.0f, 1e-5f) << "flat at a key with zero tangents";

    const AnimationCurve ramp{{0, 0, 1, 1}, {1, 1, 1, 1}};
    EXPECT_NEAR(ramp.Evaluate(0.3f), 0.3f, 1e-5f) << "unit tangents between (0,0) and (1,1): a straight line";

    AnimationCurve held{{1, 5}, {2, 7}};
    EXPECT_FLOAT_EQ(held.Evaluate(0), 5);
    EXPECT_FLOAT_EQ(held.Evaluate(3), 7);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(AnimationCurveTest, LoopAndPingPongRepeatTheKeyRange) {
    AnimationCurve c{{0, 0, 1, 1}, {1, 1, 1, 1}};
    c.SetPostWrapMode(CurveWrapMode::Loop);
    c.SetPreWrapMode(CurveWrapMode::PingPong);
    // Loop takes off whole ranges: 2.25 - 2 = 0.25.
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
    // PingPong mirrors at time 0, so -0.25 reads 0.25, where Loop would give 0.75. Its full period
    // is 2, so -1.75 + 2 = 0.25 as well.
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(-1.75f), 0.25f, 1e-5f);
}

} // namespace
