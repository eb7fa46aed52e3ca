// Test entry: SDL's dummy audio and video drivers unless the environment names others, the console quiet
// unless TARVO_TEST_ECHO is set, and every test starting from fresh process state.

#include "platform/Console.h"
#include "platform/Statics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FreshStatics : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { Platform::Statics::ResetAll(); }
};

} // namespace

int main(int argc, char** argv) {
    // No sound card and no display are needed; a window opened by a test is SDL's dummy one.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    Platform::Console::SetEcho(std::getenv("TARVO_TEST_ECHO") != nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
    return RUN_ALL_TESTS();
}
