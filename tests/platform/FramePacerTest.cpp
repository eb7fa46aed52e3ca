// The window driver's frame schedule: each frame due one period after the previous one was due, a late
// frame moving the schedule, a restart making the next frame due at once.

#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::FramePacer;
using Milliseconds = std::chrono::duration<double, std::milli>;

FramePacer::Clock::time_point At(double milliseconds) {
    // Well after the clock's epoch, as a running machine's clock always is.
    return FramePacer::Clock::time_point{} + std::chrono::hours(1) +
           std::chrono::duration_cast<FramePacer::Clock::duration>(Milliseconds(milliseconds));
}

double MillisecondsOf(FramePacer::Clock::time_point t) {
    return Milliseconds(t - At(0)).count();
}

TEST(FramePacerTest, EachFrameIsDueOnePeriodAfterThePreviousWasDueUnlessItStartedAPeriodLate) {
    struct Case {
        const char* name;
        double rate;
        std::vector<double> starts;  // milliseconds
        std::vector<double> dueNext; // after each start
    };
    const double p = 1000.0 / 60;
    for (const Case& c : {
             Case{"on time", 60, {100, 100 + p, 100 + 2 * p}, {100 + p, 100 + 2 * p, 100 + 3 * p}},
             // Waking a little late keeps the schedule: the next frame is not pushed back.
             Case{"a little late",
                  60,
                  {100, 100 + p + 3, 100 + 2 * p + 9},
                  {100 + p, 100 + 2 * p, 100 + 3 * p}},
             // A frame that took longer than a period moves the schedule instead of bunching frames up.
             Case{"a period late",
                  60,
                  {100, 100 + 2 * p + 1, 100 + 3 * p + 1},
                  {100 + p, 100 + 3 * p + 1, 100 + 4 * p + 1}},
             Case{"a long stop", 60, {100, 5000}, {100 + p, 5000 + p}},
             Case{"capped at 30", 30, {0, 2 * p}, {2 * p, 4 * p}},
             Case{"no rate means 60", 0, {0}, {p}},
             Case{"a faster display", 144, {0, 1000.0 / 144}, {1000.0 / 144, 2000.0 / 144}},
         }) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.SetRate(c.rate);
        ASSERT_EQ(c.starts.size(), c.dueNext.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            pacer.FrameStarted(At(c.starts[i]));
            EXPECT_NEAR(MillisecondsOf(pacer.NextFrame()), c.dueNext[i], 1e-3) << "after start " << i;
        }
    }
}

TEST(FramePacerTest, AfterARestartOrANewRateTheNextFrameIsDueAtOnce) {
    FramePacer pacer(60);
    EXPECT_LE(pacer.NextFrame(), FramePacer::Clock::now()) << "the first frame";
    for (bool newRate : {false, true}) {
        pacer.FrameStarted(At(100));
        ASSERT_GT(pacer.NextFrame(), At(100));
        if (newRate) {
            pacer.SetRate(50);
        } else {
            pacer.Restart();
        }
        EXPECT_LE(pacer.NextFrame(), At(0));
        pacer.FrameStarted(At(200));
        EXPECT_NEAR(MillisecondsOf(pacer.NextFrame()), 200 + 1000.0 / pacer.Rate(), 1e-3);
    }
}

} // namespace
